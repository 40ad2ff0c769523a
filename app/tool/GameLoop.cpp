#include "tool/GameLoop.h"

#include "platform/core/SceneManager.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Frame.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>
#include <thread>

using namespace engine;

namespace gametool {

// The scene active when the loop is made counts as started: the loop did not load it.
GameLoop::GameLoop(Settings settings)
    : settings_(settings), startedScene_(SceneManager::GetActiveScene().handle) {}

bool GameLoop::SceneStarted() const {
    return startedScene_ == SceneManager::GetActiveScene().handle;
}

bool GameLoop::LimitReached() const {
    return settings_.limitUs && spentUs_ >= *settings_.limitUs;
}

bool GameLoop::StepFrame() {
    if (LimitReached() || Application::quitRequested())
        return false;
    const std::int64_t realUs = FitToLimit(std::min(NextRealFrameUs(), Time::kMaxRealFrameUs));
    const int scene = SceneManager::GetActiveScene().handle;
    if (beforeFrame_)
        beforeFrame_();
    RunFrame(realUs);
    // A scene loaded at this frame's end has its first frame still to come.
    if (SceneManager::GetActiveScene().handle == scene)
        startedScene_ = scene;
    ++frames_;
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

std::int64_t GameLoop::FitToLimit(std::int64_t realUs) const {
    if (!settings_.limitUs)
        return realUs;
    const auto remaining = static_cast<double>(*settings_.limitUs - spentUs_);
    const double scale = Time::EffectiveTimeScale();
    const double fit = std::floor(scale > 0 ? remaining / scale : remaining);
    // At least a microsecond, so that every frame brings the limit closer.
    return std::clamp<std::int64_t>(static_cast<std::int64_t>(std::min<double>(fit, realUs)), 1,
                                    std::max<std::int64_t>(realUs, 1));
}

void GameLoop::Resync() {
    lastFrame_.reset();
}

std::int64_t GameLoop::NextRealFrameUs() {
    if (!settings_.realtime)
        return settings_.frameUs;
    if (!lastFrame_) {
        // The first frame after a start or a prompt: one frame's time, then the wall clock.
        std::this_thread::sleep_for(std::chrono::microseconds(settings_.frameUs));
        lastFrame_ = Clock::now();
        return settings_.frameUs;
    }
    std::this_thread::sleep_until(*lastFrame_ + std::chrono::microseconds(settings_.frameUs));
    auto now = Clock::now();
    auto realUs = std::chrono::duration_cast<std::chrono::microseconds>(now - *lastFrame_).count();
    lastFrame_ = now;
    return realUs;
}

} // namespace gametool
