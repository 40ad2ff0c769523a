/*
 * Checks the countdown at two levels. The first four tests pass chosen numbers straight to
 * ReadCountdown and CountDownToEnd. The others load a small JSON scene with a progresstime
 * component, step whole frames and read back the label, the logged errors or the screen's sleep
 * setting. A scene frame lasts a quarter second, so the time left after a number of frames can be
 * worked out by hand.
 */
#include "Script/CountdownText.h"
#include "Script/progresstime.h"

#include "platform/render/Screen.h"
#include "platform/testing/World.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace engine;

namespace {

TEST(CountdownText, ReadingsOfTheRule) {
    struct Case {
        float t;
        const char* reading;
    };
    // The readings fit seconds rounded to the nearest whole number, halves to the even one: 2.5
    // and 1.5 both give 02, 0.5 gives 00. Above zero a rounded 60 carries, so 59.5 reads 01:00.
    // Below zero the minutes round down and the seconds keep their sign without a carry: -59.5
    // reads -01:-60.
    const Case cases[] = {
        {6000, "100:00"},    {5999.5f, "100:00"},     {125, "02:05"},       {90.4f, "01:30"},
        {60, "01:00"},       {59.7f, "01:00"},        {59.5f, "01:00"},     {58.5f, "00:58"},
        {2.5f, "00:02"},     {1.5f, "00:02"},         {1.49f, "00:01"},     {0.6f, "00:01"},
        {0.5f, "00:00"},     {0.2f, "00:00"},         {0, "00:00"},         {-0.0f, "00:00"},
        {-0.3f, "-01:00"},   {-0.5f, "-01:00"},       {-0.6f, "-01:-01"},   {-1.5f, "-01:-02"},
        {-59.4f, "-01:-59"}, {-59.5f, "-01:-60"},     {-59.9f, "-01:-60"},  {-60, "-01:00"},
        {-60.2f, "-02:00"},  {-61, "-02:-01"},        {-119.6f, "-02:-60"}, {-6000, "-100:00"},
        {0.50001f, "00:01"}, {599999.5f, "10000:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadCountdown(c.t).text, c.reading) << "t = " << c.t;
}

TEST(CountdownText, ZeroReadingIsTheWholeEndWindowAndOnlyIt) {
    EXPECT_TRUE(ReadCountdown(0).IsZero());
    EXPECT_TRUE(ReadCountdown(kCountdownEndWindow).IsZero());
    EXPECT_FALSE(ReadCountdown(std::nextafter(kCountdownEndWindow, 1.0f)).IsZero());
    EXPECT_FALSE(ReadCountdown(-0.3f).IsZero()) << "-01:00 is not the end";
    EXPECT_FALSE(ReadCountdown(60).IsZero());
}

TEST(CountdownText, NumbersBeyondTheMinuteRangeSaturate) {
    const float huge = std::numeric_limits<float>::max();
    // The largest float divided by 60 is still far outside int, where a plain C++ conversion has
    // no defined result, so the limits of int are expected instead.
    EXPECT_EQ(ReadCountdown(huge).minutes, std::numeric_limits<int>::max());
    EXPECT_EQ(ReadCountdown(-huge).minutes, std::numeric_limits<int>::min());
    EXPECT_EQ(ReadCountdown(std::numeric_limits<float>::quiet_NaN()).text, "00:00");
    EXPECT_EQ(ReadCountdown(std::numeric_limits<float>::infinity()).seconds, 0);
}

TEST(CountdownText, AStepOverTheEndWindowStopsAtZero) {
    struct Case {
        float remaining, dt, after;
    };
    const Case cases[] = {
        {2.0f, 0.5f, 1.5f},     // an ordinary step
        {0.7f, 1.0f, 0.0f},     // would jump from 00:01 to -01:00
        {100.0f, 200.0f, 0.0f}, // from far above
        {0.6f, 0.3f, 0.3f},     // lands inside the window by itself
        {0.5f, 1.0f, -0.5f},    // already inside the window: its reading was 00:00
        {-1.0f, 0.5f, -1.5f},   // already past
    };
    // The floats are compared exactly. This works for 0.6 - 0.3 because 0.6f is exactly twice
    // 0.3f; a new row may not be so lucky.
    for (const Case& c : cases)
        EXPECT_EQ(CountDownToEnd(c.remaining, c.dt), c.after) << c.remaining << " - " << c.dt;
}

class ProgressTime : public ::testing::Test {
protected:
    // One label and one countdown; `fields` are extra fields of the component.
    void Load(const std::string& fields) {
        // The extra fields are pasted right after the timer's value, so a non-empty string must
        // start with a comma.
        auto diagnostics = world.LoadSceneText(R"({"objects": [
            {"name": "Label", "components": [{"type": "Text", "text": "scene"}]},
            {"name": "Clock", "components": [{"type": "progresstime", "timer": "/Label")" +
                                               fields + "}]}]}");
        ASSERT_TRUE(diagnostics.empty()) << diagnostics.front();
    }
    [[nodiscard]] std::string Reading() const { return world.Get<Text>("/Label").text; }
    [[nodiscard]] bool ErrorLogged() const { return !world.Messages(LogLevel::Error).empty(); }

    static engine::testing::World::Options QuarterSecondFrames() {
        engine::testing::World::Options o;
        o.frameSeconds = 0.25;
        return o;
    }
    engine::testing::World world{QuarterSecondFrames()};
};

TEST_F(ProgressTime, CountsDownByScaledFrameTimeAndOnPastZero) {
    Load(R"(, "levelTime": [1.5, 99])");
    struct Step {
        int frames;
        float scale;
        const char* reading;
        const char* left;
    };
    // Each row continues from the one before. The first frame already counts, 1.5 - 0.25 = 1.25,
    // and three more leave 0.5, which rounds to 00:00. At scale 2 a frame takes 0.5 s, so two go
    // from -0.75 to -1.75.
    const Step steps[] = {
        {1, 1, "00:01", "1.25 s"},    {3, 1, "00:00", "0.5 s"},     {2, 1, "00:00", "0 s"},
        {1, 1, "-01:00", "-0.25 s"},  {2, 1, "-01:-01", "-0.75 s"}, {4, 0, "-01:-01", "held"},
        {2, 2, "-01:-02", "-1.75 s"},
    };
    for (const Step& s : steps) {
        Time::timeScale = s.scale;
        world.StepFrames(s.frames);
        EXPECT_EQ(Reading(), s.reading) << s.left;
    }
    EXPECT_EQ(Screen::sleepTimeout, SleepTimeout::NeverSleep);
    EXPECT_FALSE(ErrorLogged());
}

TEST_F(ProgressTime, HeldWhileTimmeIsSet) {
    Load(R"(, "levelTime": [30], "timme": 1)");
    world.StepFrames(4);
    EXPECT_EQ(Reading(), "scene");
    EXPECT_NE(Screen::sleepTimeout, SleepTimeout::NeverSleep);
    // The four held frames must not have been taken off: one frame after the release leaves 29.75,
    // which rounds to 30, while five counted frames would leave 28.75 and read 00:29.
    world.Get<progresstime>("/Clock").timme = 0;
    world.StepFrames(1);
    EXPECT_EQ(Reading(), "00:30") << "29.75 s: the count starts from the start value";
}

TEST_F(ProgressTime, MissingStartValueCountsFromZero) {
    Load("");
    EXPECT_FALSE(ErrorLogged());
    world.StepFrames(1);
    EXPECT_TRUE(ErrorLogged()) << "the start-up handler fails on the empty levelTime";
    EXPECT_EQ(Reading(), "-01:00");
}

TEST_F(ProgressTime, MissingLabelFailsEachFrameBeforeTheSleepStep) {
    // levelTime is given here, so the errors come from the absent timer alone, one for each of the
    // three frames.
    auto diagnostics = world.LoadSceneText(R"({"objects": [
        {"name": "Clock", "components": [{"type": "progresstime", "levelTime": [10]}]}]})");
    ASSERT_TRUE(diagnostics.empty());
    world.StepFrames(3);
    EXPECT_EQ(world.Messages(LogLevel::Error).size(), 3u);
    EXPECT_NE(Screen::sleepTimeout, SleepTimeout::NeverSleep);
}

} // namespace
