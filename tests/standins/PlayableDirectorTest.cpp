/*
 * Plays a one-second cut-scene in a test world and compares the notes a probe leaves with exact
 * frame numbers. Scene() builds the text, Load() reads it, and switching the object on starts the
 * director unless the scene turns that off. StepFrames() moves the clock by 20 ms a frame at
 * normal time scale, so the signals at 0.2 s and 1.0 s fall 10 and 50 frames after the start.
 */
#include "StandinTestSupport.h"

#include "platform/anim/PlayableDirector.h"

namespace engine::standins_test {
namespace {

// A one-second cut-scene, off when the scene loads, signalling a receiver elsewhere.
std::string Scene(const std::string& extra) {
    // `extra` lands inside the director's braces after the signals array, so added fields must
    // begin with a comma. The later signal is listed first, yet Hit is expected before Take.
    return R"({"objects": [
      {"name": "Cut", "active": false, "components": [{"type": "PlayableDirector",
        "duration": 1.0, "signals": [
          {"time": 1.0, "target": "/R", "op": "Take", "arg": 3},
          {"time": 0.2, "target": "/R", "component": "StandinProbe", "op": "Hit"}])" +
           extra + R"(}]},
      {"name": "R", "components": [{"type": "StandinProbe"}]}]})";
}

class PlayableDirectorTest : public StandinTest {
protected:
    PlayableDirector& director() { return world.Get<PlayableDirector>("/Cut"); }
};

TEST_F(PlayableDirectorTest, PlaysWhenEnabledAndHoldsAtTheEndAfterEachSignalOnce) {
    Load(Scene(""));
    world.StepFrames(10);
    EXPECT_FALSE(director().playing());
    world.Get("/Cut").SetActive(true); // after frame 10
    world.StepFrames(100);
    EXPECT_EQ(Take(), (std::vector<std::string>{"R.Hit@20", "R.Take 3@60"}));
    // Without an end mode the director holds: 50 frames past the end it still counts as playing.
    EXPECT_TRUE(director().playing());
    EXPECT_EQ(director().time(), 1.0);
}

TEST_F(PlayableDirectorTest, TheEndModeDecidesWhatFollowsTheLastSignal) {
    Load(Scene(R"(, "extrapolationMode": "None")"));
    world.Get("/Cut").SetActive(true);
    world.StepFrames(60);
    EXPECT_FALSE(director().playing());
    EXPECT_EQ(director().time(), 0.0);
    // Draining the notes here matters, since Load() does not clear them.
    EXPECT_EQ(Take().size(), 2u);

    Load(Scene(R"(, "extrapolationMode": "Loop")"));
    world.Get("/Cut").SetActive(true); // after frame 60: the frame count goes on across loads
    world.StepFrames(125);             // 2.5 s
    // Started at frame 60, each round lasts 50 frames: Hit at 60 + 10, Take at 60 + 50, then Hit
    // at 110 + 10.
    EXPECT_EQ(Take(), (std::vector<std::string>{"R.Hit@70", "R.Take 3@110", "R.Hit@120",
                                                "R.Take 3@160", "R.Hit@170"}));
    EXPECT_DOUBLE_EQ(director().time(), 0.5);
}

TEST_F(PlayableDirectorTest, TheClockRunsOnScaledTime) {
    Load(Scene(""));
    Time::timeScale = 0;
    world.Get("/Cut").SetActive(true);
    world.StepFrames(50);
    EXPECT_EQ(director().time(), 0.0);
    Time::timeScale = 0.5f;
    world.StepFrames(20); // 0.2 s of game time in frame 70
    EXPECT_EQ(Take(), (std::vector<std::string>{"R.Hit@70"}));
}

TEST_F(PlayableDirectorTest, WithoutPlayOnAwakeItWaitsForPlayAndSetTimeSkipsWhatItJumpsOver) {
    Load(Scene(R"(, "playOnAwake": false)"));
    world.Get("/Cut").SetActive(true);
    world.StepFrames(20);
    EXPECT_FALSE(director().playing());
    director().SetTime(0.5);
    director().Play();
    world.StepFrames(25);
    // Starting at 0.5 s after frame 20, the end is 25 frames away; the signal at 0.2 s was jumped
    // over and is not caught up.
    EXPECT_EQ(Take(), (std::vector<std::string>{"R.Take 3@45"}));
    director().Stop();
    EXPECT_EQ(director().time(), 0.0);
    director().Play();
    world.StepFrames(10);
    EXPECT_EQ(Take(), (std::vector<std::string>{"R.Hit@55"}));
}

TEST_F(PlayableDirectorTest, SwitchingTheCutSceneOffStopsIt) {
    Load(Scene(""));
    world.Get("/Cut").SetActive(true);
    world.StepFrames(30);
    world.Get("/Cut").SetActive(false);
    world.StepFrames(50);
    // Switched off at 0.6 s, so the signal at 1.0 s is not sent.
    EXPECT_EQ(Take(), (std::vector<std::string>{"R.Hit@10"}));
    EXPECT_FALSE(director().playing());
}

TEST(PlayableDirectorScene, ABadEndModeOrANegativeTimeIsRefused) {
    engine::testing::World world;
    auto diagnostics = world.LoadSceneText(R"({"objects": [{"name": "C", "components": [
      {"type": "PlayableDirector", "extrapolationMode": "Forever",
       "signals": [{"time": -1, "target": "/C", "op": "Play"}]}]}]})");
    ASSERT_EQ(diagnostics.size(), 2u);
    EXPECT_NE(diagnostics[0].find("extrapolationMode"), std::string::npos) << diagnostics[0];
    EXPECT_NE(diagnostics[1].find("signals[0].time: time must not be negative"), std::string::npos)
        << diagnostics[1];
}

} // namespace
} // namespace engine::standins_test
