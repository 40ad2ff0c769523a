/*
 * Follows one finger at a time through the raw touches and tells subscribers when its drag becomes
 * a swipe, moves and ends. Process picks the finger, measures its travel from the starting point
 * and calls Raise, which runs the handlers listed for that event. Tracking and swiping are
 * separate states: a finger is tracked from its press, but swipes only after passing the
 * threshold. Process expects this frame's touches to be up to date.
 */
#include "platform/input/SwipeGestures.h"

#include "platform/core/ErrorUnit.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {

namespace {

const char* EventName(GestureEvent e) {
    switch (e) {
    case GestureEvent::SwipeStart:
        return "swipe start";
    case GestureEvent::Swipe:
        return "swipe";
    case GestureEvent::SwipeEnd:
        break;
    }
    return "swipe end";
}

} // namespace

// The enumerator's value is the index, so lists_ needs one entry for each GestureEvent.
SwipeGestures::List& SwipeGestures::ListOf(GestureEvent event) {
    return lists_[static_cast<int>(event)];
}

void SwipeGestures::Subscribe(GestureEvent event, Component& owner, std::string op,
                              Handler handler) {
    List& list = ListOf(event);
    Ref<Component> key(owner);
    for (const auto& s : list)
        if (s->owner == key && s->op == op)
            return;
    list.push_back(
        std::make_shared<Subscription>(Subscription{key, std::move(op), std::move(handler), true}));
}

// Clearing the live flag as well as erasing matters during a Raise: its snapshot still shares the
// subscription and checks the flag before calling the handler.
void SwipeGestures::Unsubscribe(GestureEvent event, const Component& owner, std::string_view op) {
    List& list = ListOf(event);
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const auto& s) { return s->owner.get() == &owner && s->op == op; });
    if (it == list.end())
        return;
    (*it)->live = false;
    list.erase(it);
}

int SwipeGestures::SubscriberCount(GestureEvent event) {
    return static_cast<int>(ListOf(event).size());
}

SwipeDirection SwipeGestures::Classify(Vector3 v) {
    if (v.x == 0 && v.y == 0)
        return SwipeDirection::None;
    const float angle = std::atan2(v.y, v.x) * Mathf::Rad2Deg; // -180 to 180, 0 = right
    struct Axis {
        float deg;
        SwipeDirection dir;
    };
    // Left appears twice because atan2 jumps between 180 and -180 there: 170 matches the first
    // entry, -170 the second. With a tolerance of 30, an angle of 25 is Right and 45 is Other.
    static constexpr Axis axes[] = {{0, SwipeDirection::Right},
                                    {90, SwipeDirection::Up},
                                    {180, SwipeDirection::Left},
                                    {-180, SwipeDirection::Left},
                                    {-90, SwipeDirection::Down}};
    for (const Axis& a : axes)
        if (std::abs(angle - a.deg) <= directionTolerance)
            return a.dir;
    return SwipeDirection::Other;
}

void SwipeGestures::Raise(GestureEvent event, const Gesture& gesture) {
    // A snapshot: handlers may subscribe or unsubscribe; one removed meanwhile is skipped.
    const List snapshot = ListOf(event);
    for (const auto& s : snapshot) {
        Component* owner = s->owner.get();
        // The owner may have gone since it subscribed, so it is looked up again for each call.
        if (!s->live || !owner)
            continue;
        Guard(owner, std::string(EventName(event)) + " " + s->op, [&] { s->handler(gesture); });
    }
}

void SwipeGestures::Process() {
    std::optional<Touch> touch;
    for (int i = 0, n = Input::touchCount(); i < n && !touch; ++i) {
        Touch t = Input::GetTouch(i);
        // While a finger is tracked, other fingers are ignored. Otherwise only a fresh press
        // qualifies, so a second finger already resting on the screen does not take over when the
        // first one lifts.
        if (tracking_ ? t.fingerId == finger_ : t.phase == TouchPhase::Began)
            touch = t;
    }
    if (!touch) {
        tracking_ = swiping_ = false;
        return;
    }
    if (!tracking_) {
        tracking_ = true;
        swiping_ = false;
        finger_ = touch->fingerId;
        start_ = touch->position;
        // The press only records the starting point; travel is measured from the next frame on.
        return;
    }
    Gesture g;
    g.fingerId = finger_;
    g.startPosition = start_;
    g.position = touch->position;
    g.deltaPosition = touch->deltaPosition;
    g.swipeVector = touch->position - start_;
    g.swipeLength = g.swipeVector.magnitude();
    g.swipe = Classify(g.swipeVector);
    const bool lifted = touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled;
    const bool moved = touch->deltaPosition.sqrMagnitude() > 0;
    if (lifted)
        tracking_ = false;
    // The length must exceed the threshold: at 20, a drag of exactly 20 pixels raises nothing.
    // Once swiping, the finger may come back near its start without ending the swipe. A press at x
    // 0 that lifts at x 50 in the next frame raises SwipeStart, Swipe and SwipeEnd in that one
    // call.
    if (!swiping_ && g.swipeLength > swipeThreshold) {
        swiping_ = true;
        Raise(GestureEvent::SwipeStart, g);
    }
    if (!swiping_)
        return;
    // A finger that moves and lifts in one frame (a flick) still reports where it went.
    if (moved)
        Raise(GestureEvent::Swipe, g);
    if (lifted) {
        swiping_ = false;
        Raise(GestureEvent::SwipeEnd, g);
    }
}

void SwipeGestures::Reset() {
    for (List& list : lists_) {
        for (const auto& s : list)
            s->live = false;
        list.clear();
    }
    tracking_ = swiping_ = false;
    finger_ = 0;
    start_ = Vector3::zero();
}

} // namespace engine
