/*
 * Sets Time::timeScale to values outside 0 to 100, or on the upper bound, and checks what the
 * frames make of them. Values too large count as 100, negative ones and NaN as 0, so the game
 * clock never runs backwards.
 */
#include "CoreTestSupport.h"

#include <limits>

namespace engine::core_test {
namespace {

struct ScaleCase {
    const char* name;
    float scale;
    std::int64_t expectedDeltaUs; // of a 1/3 s frame, the longest there is
};
void PrintTo(const ScaleCase& c, std::ostream* out) {
    *out << c.name;
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr std::int64_t kFrameUs = Time::kMaxRealFrameUs;

// Game code may set any float; the frame reads it as a scale from 0 to 100.
const ScaleCase kScales[] = {
    {"Hundred", 100.0f, 100 * kFrameUs},
    {"JustAboveTheBound", 100.5f, 100 * kFrameUs},
    {"Billion", 1e9f, 100 * kFrameUs},
    {"LargestFloat", std::numeric_limits<float>::max(), 100 * kFrameUs},
    {"Infinity", kInf, 100 * kFrameUs},
    {"Negative", -3.0f, 0},
    {"NegativeInfinity", -kInf, 0},
    {"NotANumber", std::numeric_limits<float>::quiet_NaN(), 0},
};

class TimeScales : public CoreTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(TimeScales, AreReadWithinTheBoundAndTheClockMovesForward) {
    // A frame of 1 s is longer than the longest allowed, so each step counts as kFrameUs.
    world.SetFrameSeconds(1.0);
    world.StepFrames(1);
    const std::int64_t before = Time::ClockUs();
    Time::timeScale = GetParam().scale;
    world.StepFrames(3);
    // The expected delta is 0 or 100 whole frames, so the division gives the scale exactly.
    EXPECT_EQ(Time::EffectiveTimeScale(),
              static_cast<float>(GetParam().expectedDeltaUs / kFrameUs));
    EXPECT_EQ(Time::DeltaUs(), GetParam().expectedDeltaUs);
    EXPECT_EQ(Time::ClockUs(), before + 3 * GetParam().expectedDeltaUs);
    // One frame before the change and three after it: real time ignores the scale.
    EXPECT_EQ(Time::RealClockUs(), 4 * kFrameUs);
}

INSTANTIATE_TEST_SUITE_P(Time, TimeScales, ::testing::ValuesIn(kScales),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace engine::core_test
