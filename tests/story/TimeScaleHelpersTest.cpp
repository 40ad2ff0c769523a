#include "Script/FastTimeline.h"
#include "Script/Slowmo.h"
#include "platform/testing/World.h"
#include "platform/time/Time.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using namespace engine;
using ::testing::IsEmpty;

// A cut-scene of 10 s with one helper watching it.
std::string HelperScene(const std::string& helper) {
    return R"({"objects": [
      {"name": "Cut", "components": [{"type": "PlayableDirector", "duration": 10}, )" +
           helper + R"(]}]})";
}

class TimeScaleHelpersTest : public ::testing::Test {
protected:
    void Load(const std::string& helper) {
        ASSERT_THAT(world.LoadSceneText(HelperScene(helper)), IsEmpty());
    }
    // Frames until the time scale leaves `scale`, at most `limit`.
    int FramesAt(float scale, int limit = 10000) {
        int frames = 0;
        while (Time::timeScale == scale && frames < limit) {
            world.StepFrames(1);
            ++frames;
        }
        return frames;
    }

    engine::testing::World world;
};

TEST_F(TimeScaleHelpersTest, SlowMotionHoldsHalfSpeedForOneRealSecondThenRestoresOne) {
    Load(R"({"type": "Slowmo", "playableDirector": "/Cut", "slowmoTime": 1})");
    EXPECT_EQ(FramesAt(1), 51); // the cut-scene's clock reaches 1 s in frame 51
    EXPECT_EQ(Time::timeScale, 0.5f);
    EXPECT_EQ(FramesAt(0.5f), 50); // 0.5 scaled seconds at half speed
    EXPECT_EQ(Time::timeScale, 1.0f);

    // Once in its life: the timeline passing the point again does nothing.
    world.Get<PlayableDirector>("/Cut").SetTime(0);
    world.StepFrames(200);
    EXPECT_EQ(Time::timeScale, 1.0f);
}

TEST_F(TimeScaleHelpersTest, FastMotionUsesTheScenesFactorAndRestoresOneNotTheOldScale) {
    Time::timeScale = 1.5f; // a speed trigger before the point
    Load(R"({"type": "FastTimeline", "playableDirector": "/Cut", "slowmoFactor": 2})");
    world.StepFrames(1); // a point of 0 applies on the first frame
    EXPECT_EQ(Time::timeScale, 2.0f);
    EXPECT_EQ(FramesAt(2), 113); // 4.5 scaled seconds at double speed, 2.25 s of real time
    EXPECT_EQ(Time::timeScale, 1.0f);
}

TEST_F(TimeScaleHelpersTest, AStoppedClockHoldsTheWaitAndATimelineMissingIsAnErrorEachFrame) {
    Load(R"({"type": "Slowmo", "playableDirector": "/Cut"})");
    world.StepFrames(1);
    Time::timeScale = 0; // another part stops time during the wait
    world.StepFrames(100);
    EXPECT_EQ(Time::timeScale, 0.0f);
    Time::timeScale = 0.5f;
    EXPECT_EQ(FramesAt(0.5f), 50);
    EXPECT_EQ(Time::timeScale, 1.0f);

    Load(R"({"type": "Slowmo"})");
    world.StepFrames(3);
    EXPECT_EQ(world.Messages(LogLevel::Error).size(), 3u);
    EXPECT_EQ(Time::timeScale, 1.0f);
}

} // namespace
