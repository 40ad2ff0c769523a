#include "StandinTestSupport.h"

#include "platform/anim/Animator.h"

namespace engine::standins_test {
namespace {

// Two receivers on the animator's object: an animation event reaches both.
const char* kScene = R"({"objects": [
  {"name": "Intro", "components": [
    {"type": "Animator", "parameters": {"Run": false}, "events": [
      {"time": 0.5, "op": "Take", "arg": 1},
      {"time": 0.1, "op": "Hit"}]},
    {"type": "StandinProbe"}, {"type": "StandinOtherProbe"}]}
]})";

class AnimatorTest : public StandinTest {
protected:
    Animator& animator() { return world.Get<Animator>("/Intro"); }
};

TEST_F(AnimatorTest, EventsFireOnceInTheFrameTheScaledClockReachesThem) {
    struct Case {
        float timeScale, speed;
        int hitFrame, takeFrame;
    };
    // 20 ms frames: 0.1 s is frame 5 at scale 1, frame 10 at 0.5, frame 3 (0.12 s) at 2.
    for (Case c :
         {Case{1, 1, 5, 25}, Case{0.5f, 1, 10, 50}, Case{2, 1, 3, 13}, Case{1, 2, 3, 13}}) {
        Load(kScene);
        Time::Reset();
        Time::timeScale = c.timeScale;
        animator().speed = c.speed;
        world.StepFrames(120);
        auto f = [](const char* what, int frame) {
            return std::string(what) + std::to_string(frame);
        };
        EXPECT_EQ(Take(), (std::vector<std::string>{
                              f("Intro.Hit@", c.hitFrame), f("Intro.Hit@", c.hitFrame),
                              f("Intro.Take 1@", c.takeFrame), f("Intro.Take 1@", c.takeFrame)}))
            << "time scale " << c.timeScale << ", speed " << c.speed;
    }
}

TEST_F(AnimatorTest, TheClockStandsStillWhileDisabledOrAtTimeScaleZeroAndRestartsOnEnable) {
    Load(kScene);
    world.StepFrames(10); // 0.2 s: the first event is done
    Take();
    Time::timeScale = 0;
    world.StepFrames(100);
    EXPECT_EQ(animator().time(), 0.2);
    Time::timeScale = 1;
    animator().SetEnabled(false);
    world.StepFrames(100);
    EXPECT_TRUE(Take().empty());
    animator().SetEnabled(true); // after frame 210: a new play from 0
    world.StepFrames(25);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Intro.Hit@215", "Intro.Hit@215",
                                                "Intro.Take 1@235", "Intro.Take 1@235"}));
}

TEST_F(AnimatorTest, PlayRecordsTheStateAndStartsTheEventsAgain) {
    Load(kScene);
    world.StepFrames(30);
    Take();
    animator().Play("Outro");
    world.StepFrames(5);
    EXPECT_EQ(animator().currentState(), "Outro");
    EXPECT_EQ(Take(), (std::vector<std::string>{"Intro.Hit@35", "Intro.Hit@35"}));
}

TEST_F(AnimatorTest, AnEventThatSwitchesTheObjectOffEndsTheEventsDueWithIt) {
    Load(R"({"objects": [{"name": "A", "components": [
      {"type": "Animator", "events": [{"time": 0, "op": "Deactivate"}, {"time": 0, "op": "Hit"}]},
      {"type": "StandinProbe"}]}]})");
    world.StepFrames(3);
    EXPECT_FALSE(world.Get("/A").activeSelf());
    EXPECT_TRUE(Take().empty());
}

TEST_F(AnimatorTest, AnEventWithNoReceiverIsAnErrorThatStopsNothingElse) {
    Load(R"({"objects": [{"name": "A", "components": [
      {"type": "Animator", "events": [{"time": 0, "op": "Missing"}, {"time": 0, "op": "Hit"}]},
      {"type": "StandinProbe"}]}]})");
    world.StepFrames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.Hit@1"}));
    ASSERT_EQ(world.Messages(LogLevel::Error).size(), 1u);
    EXPECT_TRUE(world.LoggedContaining("\"Missing\""));
}

TEST_F(AnimatorTest, BoolParametersAreKeptAndUndeclaredOnesAreReported) {
    Load(kScene);
    animator().SetBool("Run", true);
    EXPECT_TRUE(animator().GetBool("Run"));
    animator().SetBool("Jump", true);
    EXPECT_FALSE(animator().GetBool("Jump"));
    EXPECT_EQ(world.CountLogged("Parameter 'Jump' does not exist."), 2);
}

} // namespace
} // namespace engine::standins_test
