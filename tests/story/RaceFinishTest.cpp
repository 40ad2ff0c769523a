/*
 * Runs a race finish with one player car and AI rivals, checking who wins, what is stored and when
 * each display opens. A test places a car on the line for one frame, calls Mark to fix the zero of
 * its timeline, and uses Until to go to later moments. The outcome hangs on the order of arrivals:
 * a player who comes first closes the line and wins, while an AI arrival leaves it open for a 3 s
 * wait and turns the result into a loss. Deadlines are checked one 0.02 s frame early and again
 * when due.
 */
#include "StoryFixture.h"

#include "Script/L4Finish.h"
#include "Script/LevelsTT.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/vehicle/CarController.h"

namespace story_test {
namespace {

using namespace engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A finish line at z = 100, the player's car and two AI racers waiting at z = 0.
const char* kRace = R"(
  {"name": "Line", "transform": {"position": [0, 0, 100]}, "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [30, 5, 1]},
    {"type": "L4Finish", "confettiRacing": "/Race/Confetti", "rcccanvass": "/Race/Canvas",
     "rcccam": "/Race/Cam", "L4FinishAnim": "/Race/FinishAnim", "win": "/Race/Win",
     "lose": "/Race/Lose", "inst": "/Race/Inst"}]},
  {"name": "Race", "children": [
    {"name": "Confetti", "active": false}, {"name": "Canvas"}, {"name": "Cam"},
    {"name": "FinishAnim", "active": false}, {"name": "Win", "active": false},
    {"name": "Lose", "active": false}, {"name": "Inst"}]},
  {"name": "Player", "tag": "CarPlayer", "transform": {"position": [0, 0, 0]}, "components": [
    {"type": "Rigidbody", "drag": 0.05}, {"type": "BoxCollider", "size": [2, 1, 4]},
    {"type": "CarController", "playerControlled": true}]},
  {"name": "Rival1", "tag": "Car", "transform": {"position": [10, 0, 0]}, "components": [
    {"type": "Rigidbody", "drag": 0.05}, {"type": "BoxCollider", "size": [2, 1, 4]},
    {"type": "CarController", "playerControlled": false}]},
  {"name": "Rival2", "tag": "Car", "transform": {"position": [-10, 0, 0]}, "components": [
    {"type": "Rigidbody", "drag": 0.05}, {"type": "BoxCollider", "size": [2, 1, 4]},
    {"type": "CarController", "playerControlled": false}]})";

class RaceFinishTest : public StoryTest {
protected:
    RaceFinishTest() {
        // The level number goes into the stored key, levelLL4, so it is set before the scene is
        // loaded.
        LevelsTT::LevelNo = 4;
        Load(kRace);
    }
    // The car reaches the line in the next frame's physics step.
    void Arrive(const std::string& car) {
        // Keeping x leaves the cars side by side at -10, 0 and 10, so they do not collide, and the
        // line, 30 wide, still covers them.
        Vector3 p = world.Get("/" + car).transform().position();
        world.Get("/" + car).transform().SetPosition({p.x, 0, 100});
        world.StepFrames(1);
    }
    float Drag(const std::string& car) { return world.Get<Rigidbody>("/" + car).drag; }
    bool Engine(const std::string& car) {
        return world.Get<CarController>("/" + car).engineRunning;
    }
    bool LineOpen() { return world.Get<BoxCollider>("/Line").enabled(); }
    // The default of -1 tells a key that was never stored from one stored as 0.
    static int Key(const std::string& key) { return PlayerPrefs::GetInt(key, -1); }
};

TEST_F(RaceFinishTest, ThePlayerFirstWinsAndLaterRacersAreNotSeen) {
    Arrive("Player");
    Mark();
    EXPECT_TRUE(On("/Race/Confetti"));
    EXPECT_FALSE(On("/Race/Canvas"));
    EXPECT_EQ(Drag("Player"), 1);
    EXPECT_FALSE(On("/Hud/Minimap"));
    EXPECT_FALSE(On("/Race/Inst"));
    EXPECT_FALSE(LineOpen());
    EXPECT_THAT(world.Messages(), ElementsAre("Aya"));

    Arrive("Rival1"); // the line is closed
    Until(3 - 0.02);
    EXPECT_TRUE(Engine("Player"));
    EXPECT_EQ(Key("levelLL4"), -1);
    Until(3);
    EXPECT_FALSE(Engine("Player"));
    EXPECT_EQ(Key("LevelSave"), 5);
    EXPECT_EQ(Key("levelLL4"), 1);
    EXPECT_FALSE(On("/Race/Cam"));
    EXPECT_TRUE(On("/Race/FinishAnim"));
    // The closed line took no notice of the rival: its drag is still the 0.05 of the scene and its
    // engine runs on.
    EXPECT_EQ(Drag("Rival1"), 0.05f);
    EXPECT_TRUE(Engine("Rival1"));

    Until(7 - 0.02);
    EXPECT_EQ(Interstitials(), 0);
    Until(7);
    EXPECT_TRUE(On("/Race/Win"));
    EXPECT_EQ(Interstitials(), 1);
    Until(9 - 0.02);
    EXPECT_FALSE(On("/Director/Complete"));
    Until(9);
    EXPECT_TRUE(On("/Director/Complete"));
    EXPECT_FALSE(On("/Director/Failed"));
    EXPECT_FALSE(On("/Race/Lose"));
    EXPECT_EQ(world.Get<L4Finish>("/Line").aiArrivals(), 0);
    EXPECT_THAT(world.Messages(LogLevel::Error), IsEmpty());
}

TEST_F(RaceFinishTest, AnAiCarFirstLosesAndThePlayerOneSecondLaterRunsASecondLoss) {
    Arrive("Rival1");
    Mark();
    EXPECT_EQ(Drag("Rival1"), 1);
    EXPECT_TRUE(LineOpen());
    EXPECT_TRUE(On("/Hud/Minimap"));
    Until(1);
    // Two timelines overlap from here. The player's loss counts from 1.02 s: engine off at 4.02,
    // the lose display at 8.02, the failure panel at 10.02. The rival's wait ends at 3 s and
    // starts another loss, whose panel is due at 12.
    Arrive("Player"); // at 1.02 s: its delay finds an AI arrival and loses at once
    EXPECT_TRUE(On("/Race/Confetti"));
    EXPECT_FALSE(On("/Race/Canvas"));
    EXPECT_FALSE(LineOpen());
    EXPECT_EQ(Drag("Player"), 1);

    Until(3);
    EXPECT_FALSE(Engine("Rival1")); // and the second lose sequence begins
    Until(1.02 + 3);
    EXPECT_FALSE(Engine("Player"));
    EXPECT_EQ(Key("levelLL4"), 1);
    EXPECT_EQ(Key("LevelSave"), 9);
    EXPECT_TRUE(On("/Race/FinishAnim"));
    Until(1.02 + 7);
    EXPECT_TRUE(On("/Race/Lose"));
    EXPECT_EQ(Interstitials(), 1);
    Until(1.02 + 9 - 0.02);
    EXPECT_FALSE(On("/Director/Failed"));
    Until(1.02 + 9);
    EXPECT_TRUE(On("/Director/Failed"));
    // Without closing the panel by hand it would still be open from the first sequence, and the
    // check at 12 s could not show that the second one ran.
    world.Get("/Director/Failed").SetActive(false); // the second sequence opens it again
    Until(3 + 9 - 0.02);
    EXPECT_FALSE(On("/Director/Failed"));
    Until(3 + 9);
    EXPECT_TRUE(On("/Director/Failed"));
    EXPECT_EQ(world.CountLogged("Aya"), 3); // one arrival, two sequences
    EXPECT_FALSE(On("/Director/Complete"));
    EXPECT_FALSE(On("/Race/Win"));
    EXPECT_THAT(world.Messages(LogLevel::Error), IsEmpty());
}

TEST_F(RaceFinishTest, ThePlayerAfterTheLineClosedIsNotSlowedAndLosesOnce) {
    Arrive("Rival1");
    Mark();
    // The rival's wait ran out at 3 s, which closed the line and began the loss. The player,
    // arriving at 4.02 s, is neither slowed nor given confetti, and starts no second sequence. The
    // remaining deadlines count from 3: keys at 6, panel at 12.
    Until(4);
    Arrive("Player");
    EXPECT_EQ(Drag("Player"), 0.05f);
    EXPECT_FALSE(On("/Race/Confetti"));
    Until(6 - 0.02);
    EXPECT_EQ(Key("levelLL4"), -1);
    Until(6);
    EXPECT_EQ(Key("levelLL4"), 1);
    EXPECT_EQ(Key("LevelSave"), 9);
    EXPECT_FALSE(On("/Race/Canvas"));
    Until(12 - 0.02);
    EXPECT_FALSE(On("/Director/Failed"));
    Until(12);
    EXPECT_TRUE(On("/Director/Failed"));
    Until(30);
    EXPECT_EQ(Interstitials(), 1);
    EXPECT_TRUE(Engine("Player"));
}

TEST_F(RaceFinishTest, ARacerDestroyedDuringItsWaitEndsOnlyItsOwnArrival) {
    Arrive("Rival1");
    Mark();
    Until(1);
    // The rival disappears in the middle of its 3 s wait. When the wait ends, the missing car
    // raises one error and stops that sequence before it can close the line.
    Destroy(world.Get("/Rival1"));
    Until(3);
    EXPECT_THAT(world.Messages(LogLevel::Error),
                ElementsAre(::testing::HasSubstr("referenced object was destroyed")));
    EXPECT_TRUE(LineOpen()); // no decision came of it
    // The rival was counted at contact, so its removal does not undo the arrival. The player
    // reaches the line at 3.02 s and loses at once, which puts the failure panel at 12.02.
    Arrive("Player");        // the counted arrival still decides: a loss
    EXPECT_FALSE(LineOpen());
    Until(3.02 + 9);
    EXPECT_TRUE(On("/Director/Failed"));
    EXPECT_EQ(world.Messages(LogLevel::Error).size(), 1u);
}

} // namespace
} // namespace story_test
