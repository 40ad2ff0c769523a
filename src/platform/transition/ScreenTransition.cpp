/*
 * Models a screen transition as a timer without drawing anything. StartIn and StartOut reset the
 * state through Begin, and Update advances it until it returns to Idle and calls the completion.
 * TransitionIn starts all transitions on one object and joins their completions into one.
 */
#include "platform/transition/ScreenTransition.h"

#include "platform/time/Time.h"

#include <memory>

namespace engine {

void ScreenTransition::Describe(Schema<ScreenTransition>& s) {
    s.Field("duration", &ScreenTransition::duration);
}

void ScreenTransition::StartIn(std::function<void()> onComplete) {
    ++startedIn_;
    Begin(Phase::In, std::move(onComplete));
}

void ScreenTransition::StartOut(std::function<void()> onComplete) {
    Begin(Phase::Out, std::move(onComplete));
}

void ScreenTransition::Begin(Phase phase, std::function<void()> onComplete) {
    phase_ = phase;
    progress_ = 0;
    onComplete_ = std::move(onComplete);
}

void ScreenTransition::Update() {
    if (phase_ == Phase::Idle)
        return;
    // With duration 0.5 and a delta of 0.125, progress grows by 0.25 and ends on the fourth
    // update. A duration of zero or less ends on the first update, avoiding the division.
    progress_ = duration > 0 ? progress_ + Time::deltaTime / duration : 1.0f;
    if (progress_ < 1.0f)
        return;
    progress_ = 1.0f;
    phase_ = Phase::Idle;
    // The member is emptied and the phase set to Idle before the call, so a completion may start
    // this transition again without its new state being overwritten.
    if (auto done = std::exchange(onComplete_, nullptr))
        done();
}

int TransitionManager::TransitionIn(GameObject& target, std::function<void()> onComplete) {
    std::vector<ScreenTransition*> all = target.GetComponents<ScreenTransition>();
    if (all.empty()) {
        if (onComplete)
            onComplete();
        return 0;
    }
    std::function<void()> each;
    if (onComplete) {
        // The copies of the callback share this counter: with three transitions it goes 3, 2, 1,
        // 0, and only the last one calls onComplete.
        auto left = std::make_shared<std::size_t>(all.size());
        each = [left, onComplete] {
            if (--*left == 0)
                onComplete();
        };
    }
    for (ScreenTransition* t : all)
        t->StartIn(each);
    return static_cast<int>(all.size());
}

void RegisterTransitionTypes() {
    Registry::Register<ScreenTransition>("ScreenTransition");
}

} // namespace engine
