/*
 * Collects finger changes in a queue and plays them into the list of current touches, one per
 * finger for each BeginFrame. Every press, move, lift and cancel goes through Queue, which checks
 * it against the state the finger will have once all its earlier changes have played, so a whole
 * tap or drag can be queued before a single frame runs. The state is static and shared: what
 * readers see, touches_ and pointer_, changes only in BeginFrame and Reset.
 */
#include "platform/input/Input.h"

#include "platform/core/RuntimeError.h"

#include <algorithm>
#include <string>

namespace engine {

namespace {

bool IsLift(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

} // namespace

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount())
        throw IndexOutOfRangeError("touch index " + std::to_string(index) + " is outside 0 to " +
                                   std::to_string(touchCount() - 1));
    return touches_[static_cast<std::size_t>(index)];
}

bool Input::WillBeDown(int fingerId) {
    // The newest queued change decides, hence the backward walk; touches_ counts only when nothing
    // is queued for the finger. A touch showing Ended is already up here, so the finger may be
    // pressed again before the next BeginFrame.
    for (auto it = queued_.rbegin(); it != queued_.rend(); ++it)
        if (it->fingerId == fingerId)
            return !IsLift(it->phase);
    return std::any_of(touches_.begin(), touches_.end(),
                       [&](const Touch& t) { return t.fingerId == fingerId && !IsLift(t.phase); });
}

void Input::Queue(int fingerId, TouchPhase phase, Vector3 position) {
    const bool down = WillBeDown(fingerId);
    if (phase == TouchPhase::Began && down)
        throw RuntimeError("finger " + std::to_string(fingerId) + " is already down");
    if (phase != TouchPhase::Began && !down)
        throw RuntimeError("finger " + std::to_string(fingerId) + " is not down");
    queued_.push_back(Touch{fingerId, {position.x, position.y, 0}, {}, phase});
}

void Input::PressFinger(int fingerId, Vector3 position) {
    Queue(fingerId, TouchPhase::Began, position);
}

void Input::MoveFinger(int fingerId, Vector3 position) {
    Queue(fingerId, TouchPhase::Moved, position);
}

void Input::ReleaseFinger(int fingerId, Vector3 position) {
    Queue(fingerId, TouchPhase::Ended, position);
}

void Input::CancelFinger(int fingerId) {
    Vector3 at = pointer_;
    for (auto it = queued_.rbegin(); it != queued_.rend(); ++it)
        if (it->fingerId == fingerId) {
            at = it->position;
            break;
        }
    Queue(fingerId, TouchPhase::Canceled, at);
}

void Input::QueueTap(int fingerId, Vector3 at) {
    PressFinger(fingerId, at);
    ReleaseFinger(fingerId, at);
}

void Input::QueueDrag(int fingerId, Vector3 from, Vector3 to, int moves) {
    PressFinger(fingerId, from);
    // With 4 moves the steps land at 1/4, 2/4, 3/4 and 4/4 of the way, so the lift adds no
    // distance; with 0 the loop and its division are skipped.
    for (int i = 1; i <= moves; ++i)
        MoveFinger(fingerId, Vector3::Lerp(from, to, static_cast<float>(i) / moves));
    ReleaseFinger(fingerId, to);
}

void Input::BeginFrame() {
    if (touches_.empty() && queued_.empty())
        return;
    // Lifted touches go before the queue is read, so a finger pressed again gets a new entry at
    // the back.
    std::erase_if(touches_, [](const Touch& t) { return IsLift(t.phase); });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector3::zero();
    }
    // The first queued change of each finger; later ones wait for later frames.
    std::vector<int> changed;
    std::vector<Touch> later;
    for (const Touch& q : queued_) {
        if (std::find(changed.begin(), changed.end(), q.fingerId) != changed.end()) {
            later.push_back(q);
            continue;
        }
        changed.push_back(q.fingerId);
        auto it = std::find_if(touches_.begin(), touches_.end(),
                               [&](const Touch& t) { return t.fingerId == q.fingerId; });
        if (it == touches_.end()) {
            touches_.push_back(q);
            continue;
        }
        // Must come before the position is overwritten: from x 10 to x 25 the delta is 15.
        it->deltaPosition = q.position - it->position;
        it->position = q.position;
        it->phase = q.phase;
    }
    queued_ = std::move(later);
    if (!touches_.empty())
        pointer_ = touches_.front().position;
}

void Input::Reset() {
    touches_.clear();
    queued_.clear();
    pointer_ = Vector3::zero();
}

} // namespace engine
