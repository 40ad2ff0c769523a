/*
 * Runs a level's Timer in a small scene with a clock, two alternative player vehicles, three AI
 * cars and four waypoint routes, and checks the state while the clock runs and after it reaches
 * 00:00. Chase assembles the scene text from Vehicle, Chaser and Route; Load then adds the
 * holders, steps one frame and clears the log. The tests of the ending call Mark when the clock
 * reads 00:00, because Until counts its seconds from that frame.
 */
#include "StoryFixture.h"

#include "Script/LevelsTT.h"
#include "Script/Timer.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/AICarController.h"
#include "platform/vehicle/AIWaypointsContainer.h"
#include "platform/vehicle/CarController.h"

namespace story_test {
namespace {

using namespace engine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

std::string Vehicle(const std::string& name, bool active) {
    return R"({"name": ")" + name + R"(", "tag": "CarPlayer", "active": )" +
           (active ? "true" : "false") + R"(, "components": [
        {"type": "Rigidbody", "drag": 0.05}, {"type": "CarController"}],
       "children": [{"name": "Smoke", "active": false}]})";
}

// Chaser i starts switched off at x = 10 * i, heading for waypoint i of the Start route. That
// route is not among the Timer's AIwp entries, so a chaser still on it was given no other.
std::string Chaser(int i) {
    return R"({"name": "AI)" + std::to_string(i) + R"(", "tag": "Car", "active": false,
       "transform": {"position": [)" +
           std::to_string(10 * i) + R"(, 0, -20]}, "components": [
        {"type": "Rigidbody"}, {"type": "CarController", "playerControlled": false},
        {"type": "AICarController", "waypointsContainer": "/Routes/Start",
         "currentWaypointIndex": )" +
           std::to_string(i) + R"(, "navigationMode": "ChaseTarget", "targetChase": "/Player"}]})";
}

// Three points, so the chasers' starting indices 0, 1 and 2 are valid on whichever route they are
// moved to.
std::string Route(const std::string& name) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "AIWaypointsContainer"}],
       "children": [{"name": "A", "transform": {"position": [0, 0, 50]}},
                    {"name": "B", "transform": {"position": [50, 0, 50]}},
                    {"name": "C", "transform": {"position": [50, 0, 0]}}]})";
}

// The chase with `seconds` on the clock and the two alternative player vehicles as given.
std::string Chase(float seconds, bool player, bool player0, const std::string& extra = "") {
    // AIwp lists One first and Zero second, in the order of player and player0. `extra` is
    // appended straight after the last chaser, so a non-empty value must begin with a comma.
    return R"({"name": "Level", "components": [{"type": "Timer", "timer": "/Level/Clock",
        "levelTime": [)" +
           std::to_string(seconds) + R"(], "player": "/Player", "player0": "/Player0",
        "AIplayer": ["/AI0", "/AI1", "/AI2"], "AIwp": ["/Routes/One", "/Routes/Zero"],
        "dummywp": "/Routes/Dummy", "canvas": "/Level/Canvas", "winimg": "/Level/Win",
        "inst": "/Level/Inst", "timmmee": "/Level/Clock",
        "cams": ["/Level/Cam0", "/Level/Cam1", "/Level/Cam2"]}],
      "children": [{"name": "Clock", "components": [{"type": "Text"}]}, {"name": "Canvas"},
        {"name": "Win", "active": false}, {"name": "Inst"}, {"name": "Cam0"}, {"name": "Cam1"},
        {"name": "Cam2"}]},
      {"name": "Routes", "children": [)" +
           Route("Start") + "," + Route("One") + "," + Route("Zero") + "," + Route("Dummy") +
           "]}," + Vehicle("Player", player) + "," + Vehicle("Player0", player0) + "," + Chaser(0) +
           "," + Chaser(1) + "," + Chaser(2) + extra;
}

class TimedChaseTest : public StoryTest {
protected:
    // LevelNo is static; the 5 set here is the number that ends the key levelLL5, which the finish
    // stores.
    TimedChaseTest() { LevelsTT::LevelNo = 5; }
    AICarController& ai(int i) { return world.Get<AICarController>("/AI" + std::to_string(i)); }
    std::string Reading() { return world.Get<Text>("/Level/Clock").text; }
    std::string RouteOf(int i) { return ai(i).waypointsContainer->gameObject().name; }
};

TEST_F(TimedChaseTest, TheShownVehicleChoosesTheAiRoute) {
    struct Case {
        bool player, player0;
        const char* route;
    };
    // With both vehicles shown player0 wins, and with neither the chasers keep the Start route
    // they were loaded with.
    for (Case c : {Case{true, false, "One"}, Case{false, true, "Zero"}, Case{true, true, "Zero"},
                   Case{false, false, "Start"}}) {
        SCOPED_TRACE(std::string("player ") + (c.player ? "on" : "off") + ", player0 " +
                     (c.player0 ? "on" : "off"));
        Load(Chase(30, c.player, c.player0));
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(On("/AI" + std::to_string(i)));
            EXPECT_EQ(RouteOf(i), c.route);
            EXPECT_EQ(ai(i).currentWaypointIndex, i);
        }
        EXPECT_EQ(Reading(), "00:30");
    }
}

TEST_F(TimedChaseTest, AtZeroTheCarsAreReleasedAndThePanelOpensSevenSecondsLater) {
    Load(Chase(1.5f, true, false));
    // 1.5 s is 75 frames at 50 a second, so the limit of 100 leaves room and still fails the test
    // if the clock never gets there.
    ASSERT_TRUE(world.RunUntil([&] { return Reading() == "00:00"; }, 100));
    Mark();
    EXPECT_THAT(world.Messages(), ElementsAre("Comp", "Comp0"));
    EXPECT_FALSE(On("/Level/Canvas"));
    EXPECT_EQ(world.Get<Rigidbody>("/Player").drag, 3);
    EXPECT_EQ(world.Get<Rigidbody>("/Player0").drag, 3);
    EXPECT_EQ(world.Get("/Player").tag(), "Car");
    EXPECT_EQ(world.Get("/Player0").tag(), "CarPlayer");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(world.Get("/AI" + std::to_string(i)).tag(), "Untagged");
        EXPECT_EQ(ai(i).navigationMode, AINavigationMode::FollowWaypoints);
        EXPECT_EQ(RouteOf(i), "Dummy");
    }
    EXPECT_TRUE(On("/Level/Win"));
    EXPECT_FALSE(On("/Hud/Minimap"));
    EXPECT_FALSE(On("/Level/Inst"));
    EXPECT_FALSE(On("/Level/Clock"));
    EXPECT_EQ(PlayerPrefs::GetInt("levelLL5"), 1);

    // 0.02 s is one frame: 1.98 s gives frame 99 after the mark and 2 s gives frame 100, so the
    // checks on both sides pin the step to one exact frame.
    Until(2 - 0.02);
    EXPECT_EQ(Interstitials(), 0);
    EXPECT_TRUE(world.Get<CarController>("/Player").engineRunning);
    Until(2);
    EXPECT_EQ(Interstitials(), 1);
    EXPECT_FALSE(On("/Level/Cam2"));
    EXPECT_TRUE(On("/Player/Smoke"));
    // On reads the object's own switch, so the smoke counts as on although Player0 itself is off.
    EXPECT_TRUE(On("/Player0/Smoke"));
    EXPECT_FALSE(world.Get<CarController>("/Player").engineRunning);
    EXPECT_FALSE(world.Get<CarController>("/Player0").engineRunning);
    Until(7 - 0.02);
    EXPECT_FALSE(On("/Director/Complete"));
    Until(7);
    EXPECT_TRUE(On("/Director/Complete"));
    EXPECT_EQ(Reading(), "00:00");
    // Still one after seven seconds at 00:00, so the ending did not start again while the clock
    // stood at zero.
    EXPECT_EQ(world.CountLogged("Comp"), 1);
    EXPECT_THAT(world.Messages(LogLevel::Error), IsEmpty());
}

TEST_F(TimedChaseTest, TheClockFollowsTheTimeScale) {
    Load(Chase(10, true, false));
    Time::timeScale = 0;
    world.StepFrames(100);
    EXPECT_EQ(Reading(), "00:10");
    Time::timeScale = 2;
    world.Advance(2);
    EXPECT_EQ(Reading(), "00:06");
}

TEST_F(TimedChaseTest, ThePlayerDestroyedByTrafficAfterTheRetagEndsOnlyDelayy) {
    // A spawner 60 units from the AI cars and 80 from the player: once retagged "Car", the
    // player is beyond its radius.
    Load(Chase(1, true, false, R"(, {"name": "Traffic", "transform": {"position": [0, 0, -80]},
        "components": [{"type": "CarSpawner", "cars": []}]})"));
    ASSERT_TRUE(world.RunUntil([&] { return Reading() == "00:00"; }, 100));
    Mark();
    world.StepFrames(1);
    EXPECT_EQ(GameObject::Find("Player"), nullptr);
    Until(2);
    // The advert is requested before the routine touches the destroyed player, so it still
    // appears.
    EXPECT_EQ(Interstitials(), 1);
    EXPECT_THAT(world.Messages(LogLevel::Error),
                ElementsAre(HasSubstr("referenced object was destroyed")));
    // Ten seconds is well past the 7 s at which the panel would open; the error ended that
    // routine, and no second error follows.
    Until(10);
    EXPECT_FALSE(On("/Director/Complete"));
    EXPECT_EQ(world.Messages(LogLevel::Error).size(), 1u);
}

} // namespace
} // namespace story_test
