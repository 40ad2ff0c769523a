#pragma once

#include <cstdint>

namespace engine {

// Game time. The clock is an integer count of microseconds so that waits land on exact frames;
// the float fields are what components read.
class Time {
public:
    static constexpr std::int64_t kFixedStepUs = 20'000;
    static constexpr std::int64_t kMaxRealFrameUs = 333'333;
    // Physics steps in one frame at most: a frame never stalls on a backlog of scaled time.
    static constexpr int kMaxFixedStepsPerFrame = static_cast<int>(kMaxRealFrameUs / kFixedStepUs);
    // Larger scales are read as this one; the clocks stop at kMaxSeconds.
    static constexpr float kMaxTimeScale = 100.0f;

private:
    static inline float deltaTime_ = 0.0f;
    static inline float unscaledDeltaTime_ = 0.0f;
    static inline float time_ = 0.0f;
    static inline float realtimeSinceStartup_ = 0.0f;
    static inline int frameCount_ = 0;

public:
    // The clock's derived values: only the engine's frame writes them.
    static inline const float& deltaTime = deltaTime_; // scaled seconds of this frame
    static inline const float& unscaledDeltaTime = unscaledDeltaTime_; // real seconds of this frame
    static constexpr float fixedDeltaTime = static_cast<float>(kFixedStepUs / 1e6);
    static inline const float& time = time_; // scaled seconds since start
    static inline const float& realtimeSinceStartup = realtimeSinceStartup_;
    static inline const int& frameCount = frameCount_;
    static inline float timeScale = 1.0f; // process-wide; read at frame start, 0 to kMaxTimeScale
    // The scale a frame runs at: timeScale clamped to 0 to kMaxTimeScale, NaN read as 0.
    [[nodiscard]] static float EffectiveTimeScale();

    [[nodiscard]] static std::int64_t ClockUs() { return clockUs_; }
    [[nodiscard]] static std::int64_t RealClockUs() { return realClockUs_; }
    [[nodiscard]] static std::int64_t DeltaUs() { return deltaUs_; }

    // Engine side: starts a frame of the given real length (capped), at EffectiveTimeScale().
    static void BeginFrame(std::int64_t realFrameUs);
    // Physics steps due this frame from the accumulator of scaled time, at most
    // kMaxFixedStepsPerFrame; the time beyond those is dropped.
    [[nodiscard]] static int TakeFixedSteps();
    static void Reset();

private:
    static inline std::int64_t clockUs_ = 0;
    static inline std::int64_t realClockUs_ = 0;
    static inline std::int64_t deltaUs_ = 0;
    static inline std::int64_t fixedAccumulatorUs_ = 0;
};

// The longest time anything waits or runs, in seconds (about 31,000 years): an endless wait
// stays endless, and the clock plus such a wait cannot overflow.
inline constexpr double kMaxSeconds = 1e12;

// Seconds to whole microseconds, rounded to nearest; infinities saturate, NaN is 0.
[[nodiscard]] std::int64_t SecondsToUs(double seconds);

} // namespace engine
