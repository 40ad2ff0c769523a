#pragma once

#include "platform/core/Math.h"

#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector3 position;      // pixels from the bottom-left corner; z is 0
    Vector3 deltaPosition; // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

// Raw touch input. Headless, so the fingers are driven from outside (the `game` tool, tests):
// each change is queued and shows in the next frame's input step, at most one change per finger
// per frame, so every phase is seen for one whole frame.
class Input {
public:
    [[nodiscard]] static int touchCount() { return static_cast<int>(touches_.size()); }
    // Throws IndexOutOfRangeError outside 0 to touchCount() - 1.
    [[nodiscard]] static Touch GetTouch(int index);
    // The first touch's position; where the last touch was while no finger is down.
    [[nodiscard]] static Vector3 mousePosition() { return pointer_; }

    // Throw RuntimeError for a finger that is already down (press) or not down (the others),
    // counting the changes still queued.
    static void PressFinger(int fingerId, Vector3 position);
    static void MoveFinger(int fingerId, Vector3 position);
    static void ReleaseFinger(int fingerId, Vector3 position);
    static void CancelFinger(int fingerId);
    [[nodiscard]] static bool HasQueuedChanges() { return !queued_.empty(); }
    // A whole touch, queued at once and played out one change a frame: down, then up.
    static void QueueTap(int fingerId, Vector3 at);
    // Down at `from`, `moves` equal steps to `to`, then up there.
    static void QueueDrag(int fingerId, Vector3 from, Vector3 to, int moves);

    // The frame's input step: fingers lifted last frame go, the others hold still unless a
    // queued change moves or lifts them.
    static void BeginFrame();
    static void Reset();

private:
    static void Queue(int fingerId, TouchPhase phase, Vector3 position);
    [[nodiscard]] static bool WillBeDown(int fingerId);

    static inline std::vector<Touch> touches_;
    static inline std::vector<Touch> queued_;
    static inline Vector3 pointer_;
};

} // namespace engine
