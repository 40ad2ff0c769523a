#pragma once

#include "platform/core/Schema.h"

#include <functional>

namespace engine {

// A screen transition as state: a transition-in or -out runs for `duration` scaled seconds
// (progress 0 to 1) and then calls its completion, if any.
class ScreenTransition : public Component {
public:
    enum class Phase { Idle, In, Out };

    float duration = 0.5f;

    // Restarts the transition, also one still running (whose completion is then dropped).
    void StartIn(std::function<void()> onComplete = nullptr);
    void StartOut(std::function<void()> onComplete = nullptr);
    [[nodiscard]] Phase phase() const { return phase_; }
    [[nodiscard]] float progress() const { return progress_; }
    [[nodiscard]] int timesStartedIn() const { return startedIn_; }

    void Update() override;

    static void Describe(Schema<ScreenTransition>& s);

private:
    void Begin(Phase phase, std::function<void()> onComplete);

    Phase phase_ = Phase::Idle;
    float progress_ = 0;
    int startedIn_ = 0;
    std::function<void()> onComplete_;
};

namespace TransitionManager {
// Starts the "in" transition of every ScreenTransition on the object; the completion runs once,
// when the last of them has finished. Returns how many started.
int TransitionIn(GameObject& target, std::function<void()> onComplete = nullptr);
} // namespace TransitionManager

void RegisterTransitionTypes();

} // namespace engine
