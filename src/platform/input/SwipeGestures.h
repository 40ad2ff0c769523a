#pragma once

#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;

enum class SwipeDirection { None, Left, Right, Up, Down, Other };

// What a swipe handler learns.
struct Gesture {
    int fingerId = 0;
    Vector3 startPosition; // where the finger went down, pixels
    Vector3 position;      // where it is now
    Vector3 deltaPosition; // since the last frame
    Vector3 swipeVector;   // position - startPosition
    float swipeLength = 0;
    SwipeDirection swipe = SwipeDirection::None;
};

enum class GestureEvent { SwipeStart, Swipe, SwipeEnd };

// One-finger swipes from the raw touches. A drag that goes farther than swipeThreshold pixels
// from where its finger went down raises SwipeStart, then Swipe in every frame it moves, and
// SwipeEnd when the finger lifts; a touch that never goes that far raises nothing. Handlers are
// keyed by component and operation name and run in subscription order, each as one error unit.
class SwipeGestures {
public:
    using Handler = std::function<void(const Gesture&)>;

    static inline float swipeThreshold = 20.0f;
    // Degrees either side of an axis that still count as that direction; beyond them "Other".
    static inline float directionTolerance = 30.0f;

    // A second subscription under the same key changes nothing.
    static void Subscribe(GestureEvent event, Component& owner, std::string op, Handler handler);
    static void Unsubscribe(GestureEvent event, const Component& owner, std::string_view op);
    [[nodiscard]] static int SubscriberCount(GestureEvent event);

    [[nodiscard]] static SwipeDirection Classify(Vector3 swipeVector);

    // The frame's gesture step, after the raw touches: raises what the tracked finger did.
    static void Process();
    static void Reset();

private:
    struct Subscription {
        Ref<Component> owner;
        std::string op;
        Handler handler;
        bool live = true;
    };
    using List = std::vector<std::shared_ptr<Subscription>>;

    static List& ListOf(GestureEvent event);
    static void Raise(GestureEvent event, const Gesture& gesture);

    static inline List lists_[3];
    static inline bool tracking_ = false;
    static inline bool swiping_ = false;
    static inline int finger_ = 0;
    static inline Vector3 start_;
};

} // namespace engine
