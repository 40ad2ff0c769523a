/*
 * Advances a scaled and a real clock by whole microseconds each frame and derives the float fields
 * from those totals, so float rounding never builds up in the clocks. BeginFrame also fills the
 * accumulator that TakeFixedSteps drains, so a frame calls it first.
 */
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr std::int64_t kMaxClockUs = static_cast<std::int64_t>(kMaxSeconds * 1e6);

void AdvanceClock(std::int64_t& clockUs, std::int64_t us) {
    clockUs = std::min(clockUs + us, kMaxClockUs);
}
} // namespace

std::int64_t SecondsToUs(double seconds) {
    if (std::isnan(seconds))
        return 0;
    return std::llround(std::clamp(seconds, -kMaxSeconds, kMaxSeconds) * 1e6);
}

float Time::EffectiveTimeScale() {
    return std::isnan(timeScale) ? 0.0f : std::clamp(timeScale, 0.0f, kMaxTimeScale);
}

void Time::BeginFrame(std::int64_t realFrameUs) {
    realFrameUs = std::clamp<std::int64_t>(realFrameUs, 0, kMaxRealFrameUs);
    const float scale = EffectiveTimeScale();
    deltaUs_ = std::llround(static_cast<double>(realFrameUs) * scale);
    AdvanceClock(clockUs_, deltaUs_);
    AdvanceClock(realClockUs_, realFrameUs);
    fixedAccumulatorUs_ += deltaUs_;
    deltaTime_ = static_cast<float>(deltaUs_ / 1e6);
    unscaledDeltaTime_ = static_cast<float>(realFrameUs / 1e6);
    time_ = static_cast<float>(clockUs_ / 1e6);
    realtimeSinceStartup_ = static_cast<float>(realClockUs_ / 1e6);
    ++frameCount_;
}

int Time::TakeFixedSteps() {
    const std::int64_t due = fixedAccumulatorUs_ / kFixedStepUs;
    // From an empty accumulator, a full 333,333 us frame at scale 1 owes 16 steps and carries
    // 13,333 us over. At scale 2 it owes 33: 16 are run and the whole accumulator is emptied,
    // fraction included.
    if (due > kMaxFixedStepsPerFrame) {
        fixedAccumulatorUs_ = 0;
        return kMaxFixedStepsPerFrame;
    }
    fixedAccumulatorUs_ -= due * kFixedStepUs;
    return static_cast<int>(due);
}

void Time::Reset() {
    deltaTime_ = unscaledDeltaTime_ = time_ = realtimeSinceStartup_ = 0.0f;
    timeScale = 1.0f;
    frameCount_ = 0;
    clockUs_ = realClockUs_ = deltaUs_ = fixedAccumulatorUs_ = 0;
}

} // namespace engine
