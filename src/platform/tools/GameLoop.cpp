/*
 * Runs frames one at a time, fed either a fixed step or measured wall-clock time, until an
 * optional time limit is spent. The limit is checked before a frame, so the last one may overshoot
 * it.
 */
#include "platform/tools/GameLoop.h"

#include "platform/time/Frame.h"
#include "platform/time/Time.h"

#include <thread>

namespace engine::tools {

GameLoop::GameLoop(Settings settings) : settings_(settings) {}

bool GameLoop::LimitReached() const {
    return settings_.limitUs && spentUs_ >= *settings_.limitUs;
}

bool GameLoop::StepFrame() {
    if (LimitReached())
        return false;
    std::int64_t realUs = NextRealFrameUs();
    RunFrame(realUs);
    ++frames_;
    // Falls back to real time when the delta is not positive, so such frames still use up the
    // limit and RunToLimit can end.
    spentUs_ += Time::DeltaUs() > 0 ? Time::DeltaUs() : realUs;
    if (afterFrame_)
        afterFrame_();
    return true;
}

void GameLoop::RunToLimit() {
    if (!settings_.limitUs)
        return;
    while (StepFrame()) {
    }
}

// Without this, time spent waiting between steps would count as one long frame.
void GameLoop::Resync() { lastFrame_.reset(); }

std::int64_t GameLoop::NextRealFrameUs() {
    if (!settings_.realtime)
        return settings_.frameUs;
    if (!lastFrame_) {
        // The first frame after a start or a prompt: one frame's time, then the wall clock.
        std::this_thread::sleep_for(std::chrono::microseconds(settings_.frameUs));
        lastFrame_ = Clock::now();
        return settings_.frameUs;
    }
    // Returns at once if the deadline has passed: with frameUs 16000 and 20000 already gone,
    // realUs is about 20000.
    std::this_thread::sleep_until(*lastFrame_ + std::chrono::microseconds(settings_.frameUs));
    auto now = Clock::now();
    auto realUs = std::chrono::duration_cast<std::chrono::microseconds>(now - *lastFrame_).count();
    lastFrame_ = now;
    return realUs;
}

} // namespace engine::tools
