// The player vehicle's trigger volumes as the shipped gameplay scene lays them out: each level's
// car driven into its volumes, with what changes at the contact and at each later deadline.

#include "../gameplay/GameplayFixture.h"
#include "PlayerTestSupport.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"

#include <gmock/gmock.h>

#include <functional>

namespace {

using namespace engine;
using player_test::Diff;
using player_test::Number;
using player_test::Pose;
using player_test::Snapshot;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAreArray;

class ShippedTriggers : public gameplay_test::GameplayTest {
public:
    using GameplayTest::Play;

    // Each watched name is an object path (on/off), "<what> <path>" for a value, "timeScale", or
    // a preference key.
    [[nodiscard]] Snapshot State(const std::vector<std::string>& watched) const {
        Snapshot s;
        for (const std::string& name : watched) {
            const auto space = name.find(' ');
            if (name.starts_with('/')) {
                s[name] = Self(name) ? "on" : "off";
                continue;
            }
            if (name == "timeScale") {
                s[name] = Number(Time::timeScale);
                continue;
            }
            if (space == std::string::npos) {
                s[name] = std::to_string(PlayerPrefs::GetInt(name));
                continue;
            }
            const std::string what = name.substr(0, space);
            GameObject& go = Get(name.substr(space + 1));
            if (what == "damping")
                s[name] = Number(go.GetComponent<Rigidbody>()->drag);
            else if (what == "engine")
                s[name] = go.GetComponent<CarController>()->engineRunning ? "on" : "off";
            else if (what == "playing")
                s[name] = go.GetComponent<AudioSource>()->isPlaying() ? "yes" : "no";
            else if (what == "pose")
                s[name] = Pose(go.transform());
        }
        return s;
    }
    // Puts the car half a unit off the volume's centre for one frame; returns that frame's clock.
    std::int64_t Enter(const std::string& car, const std::string& volume) {
        Get(car).transform().SetPosition(Get(volume).transform().position() + Vector3{0.5f, 0, 0});
        Frames(1);
        return Time::ClockUs();
    }
    // Frames until the scaled clock has run `seconds` since `fromUs`; with `justBefore`, one
    // frame short of it.
    void RunTo(std::int64_t fromUs, double seconds, bool justBefore = false) {
        const std::int64_t target = fromUs + SecondsToUs(seconds);
        auto frameUs = [] { return static_cast<std::int64_t>(Time::timeScale * 20'000); };
        while (Time::ClockUs() + (justBefore ? frameUs() : 0) < target)
            Frames(1);
    }
    // Each load of a scene, a reload included, has a handle of its own.
    [[nodiscard]] static int SceneHandle() { return SceneManager::GetActiveScene().handle; }

    // Level 3's crowd car, boarded on foot once the crowd's cut-scene has ended.
    void BoardTheCrowdCar() {
        Play(3);
        Advance(9.5);
        Enter("/OnFoot/Man", "/Level3/CarTrigger");
        ASSERT_TRUE(Active("/Level3/CrowdCar"));
    }
    // Level 4's race car on the road once the start countdown has ended.
    void StartTheRace() {
        Play(4);
        director().GarageSelect();
        director().L4Animoff();
        director().L4ACounterOff();
        Frames(1);
        ASSERT_TRUE(Active("/Vehicles/RaceCars/L4RaceCar0"));
    }
    // Level 5's car, freed for the drive to the gang when the field's end scene is over.
    void ReachTheGangDrive() {
        Play(5);
        ASSERT_TRUE(world_.RunUntil([&] { return Active("/Vehicles/BmwCar"); }, 50 * 12));
        Frames(1);
    }
};

struct Step {
    double at; // scaled seconds after the contact, as the routines' chained waits add up
    std::vector<std::string> changes;
};
struct Case {
    const char* id; // the test's name
    std::function<void(ShippedTriggers&)> stage;
    const char* car;
    const char* volume;
    std::vector<std::string> watched;
    std::vector<std::string> atContact;
    std::vector<Step> steps; // "reloaded" alone: the scene is loaded again at that moment
};

void TruckDrive(ShippedTriggers& t) {
    t.Play(1);
}
void CrowdCar(ShippedTriggers& t) {
    t.BoardTheCrowdCar();
}

const std::vector<std::string> kTruckWatch = {"/UI/Minimap",
                                              "/UI/Insts/GangDrive",
                                              "/UI/Insts/PoliceDrive",
                                              "/UI/Insts/FarmIntro",
                                              "/UI/Loser",
                                              "/Vehicles/Truck/Wreck",
                                              "/Driving/ChaseCam",
                                              "/UI/DriveControls",
                                              "/UI/Fade",
                                              "engine /Vehicles/Truck",
                                              "damping /Vehicles/Truck",
                                              "/Vehicles/Truck/Confetti",
                                              "playing /Vehicles/Truck/Chime",
                                              "/Level1/Road/River",
                                              "/Level1/Road/Bump",
                                              "/Level1/Road/CP1",
                                              "levelLL1"};
const std::vector<std::string> kCrowdWatch = {
    "/UI/Minimap",       "/UI/Fade",           "/UI/Loser",
    "/Driving/ChaseCam", "/UI/DriveControls",  "engine /Level3/CrowdCar",
    "/Level3/Cliff",     "/Level3/CarCP/Fast", "/Level3/CarCP/Normal",
    "levelLL3",          "timeScale"};

const Case kCases[] = {
    // The truck driven into the river: controls and camera go at once, the engine 2 s later
    // with the loss display, and the level starts again at 8 s, with nothing stored.
    {"FailTheRiver",
     TruckDrive,
     "/Vehicles/Truck",
     "/Level1/Road/River",
     kTruckWatch,
     {"/UI/Minimap=off", "/Vehicles/Truck/Wreck=on", "/Driving/ChaseCam=off",
      "/UI/DriveControls=off"},
     {{2, {"/UI/Loser=on", "engine /Vehicles/Truck=off"}}, {8, {"reloaded"}}}},
    // The crowd car over the cliff: the fade at once, the engine and controls kept, the level
    // starts again 1.5 s later.
    {"Fail0TheCliff",
     CrowdCar,
     "/Level3/CrowdCar",
     "/Level3/Cliff",
     kCrowdWatch,
     {"/UI/Minimap=off", "/UI/Fade=on"},
     {{1.5, {"reloaded"}}}},
    {"HitTheTrucksCheckpoint",
     TruckDrive,
     "/Vehicles/Truck",
     "/Level1/Road/CP1",
     kTruckWatch,
     {"/Vehicles/Truck/Confetti=on", "playing /Vehicles/Truck/Chime=yes", "/Level1/Road/CP1=off"},
     {}},
    // The slow stretch: braked to 0.4, free again 3 s later.
    {"SpeedTheBump",
     TruckDrive,
     "/Vehicles/Truck",
     "/Level1/Road/Bump",
     kTruckWatch,
     {"/Vehicles/Truck/Confetti=on", "playing /Vehicles/Truck/Chime=yes",
      "damping /Vehicles/Truck=0.4", "/Level1/Road/Bump=off"},
     {{3, {"damping /Vehicles/Truck=0.01"}}}},
    {"SpeedFast",
     CrowdCar,
     "/Level3/CrowdCar",
     "/Level3/CarCP/Fast",
     kCrowdWatch,
     {"timeScale=1.5", "/Level3/CarCP/Fast=off"},
     {}},
    {"SpeedNormalAfterSpeedFast",
     [](ShippedTriggers& t) {
         t.BoardTheCrowdCar();
         t.Enter("/Level3/CrowdCar", "/Level3/CarCP/Fast");
     },
     "/Level3/CrowdCar",
     "/Level3/CarCP/Normal",
     kCrowdWatch,
     {"timeScale=1", "/Level3/CarCP/Normal=off"},
     {}},
    // The race car over the line: its own volume brakes it and hands it to the finish cut-scene
    // at 3 s, as the line does; the line stores the level then and opens the panel at 9 s.
    // Both volumes set the car's damping in the same physics step, in no order the rules fix,
    // so the damping is not compared.
    {"FinishL4TheRacesLine",
     [](ShippedTriggers& t) { t.StartTheRace(); },
     "/Vehicles/RaceCars/L4RaceCar0",
     "/Level4/FinishL4",
     {"/UI/Minimap", "/Stage/L4CP", "/UI/DriveControls", "/Level4/FinishL4", "/Driving/ChaseCam",
      "/Level4/RaceFinishAnim", "/Level4/Finish/Confetti", "/Level4/Finish/Win",
      "/UI/CompletePanel", "engine /Vehicles/RaceCars/L4RaceCar0", "levelLL4", "LevelSave"},
     {"/UI/Minimap=off", "/Stage/L4CP=off", "/UI/DriveControls=off", "/Level4/FinishL4=off",
      "/Level4/Finish/Confetti=on"},
     {{3,
       {"/Driving/ChaseCam=off", "/Level4/RaceFinishAnim=on", "levelLL4=1", "LevelSave=5",
        "engine /Vehicles/RaceCars/L4RaceCar0=off"}},
      {7, {"/Level4/Finish/Win=on"}},
      {9, {"/UI/CompletePanel=on"}}}},
    {"HitTheGangDrivesCheckpoint",
     [](ShippedTriggers& t) { t.ReachTheGangDrive(); },
     "/Vehicles/BmwCar",
     "/Stage/L6CP/CP1",
     {"/Stage/L6CP/Confetti", "playing /Stage/L6CP/Chime", "/Stage/L6CP/CP1"},
     {"/Stage/L6CP/Confetti=on", "playing /Stage/L6CP/Chime=yes", "/Stage/L6CP/CP1=off"},
     {}},
    // The gang's yard: the car stops with the fight's HUD at once, the player is on foot and the
    // arrival shot plays 1.5 s later, and the car is taken away at 1.8 s. No key is stored.
    // Both volumes set the damping in one step, in no fixed order: it is not compared.
    {"GangAndFinishL6TheGangsYard",
     [](ShippedTriggers& t) { t.ReachTheGangDrive(); },
     "/Vehicles/BmwCar",
     "/Level5/Gang",
     {"engine /Vehicles/BmwCar", "/UI/GunArrow", "/UI/HealthBar", "/UI/Minimap",
      "/UI/DriveControls", "/Stage/L6CP", "/UI/Insts/GangDrive", "/Level5/Gang", "/Level5/FinishL6",
      "pose /OnFoot/Man", "/Driving/ChaseCam", "/Level5/Insts/GangFight", "/OnFoot",
      "/Level5/GangArrival", "/Vehicles/BmwCar", "levelLL5"},
     {"engine /Vehicles/BmwCar=off", "/UI/GunArrow=on", "/UI/HealthBar=on", "/UI/Minimap=off",
      "/UI/DriveControls=off", "/Stage/L6CP=off", "/UI/Insts/GangDrive=off", "/Level5/Gang=off",
      "/Level5/FinishL6=off"},
     {{1.5,
       {"pose /OnFoot/Man=120,0,-60 @270", "/Driving/ChaseCam=off", "/Level5/Insts/GangFight=on",
        "/OnFoot=on", "/Level5/GangArrival=on"}},
      {1.8, {"/Vehicles/BmwCar=off"}}}},
};

struct Param {
    const Case* c;
    float scale;
};

// Every case at time scale 1, and the ones with later steps at 2 as well.
std::vector<Param> Params() {
    std::vector<Param> out;
    for (float scale : {1.0f, 2.0f})
        for (const Case& c : kCases)
            if (scale == 1.0f || !c.steps.empty())
                out.push_back({&c, scale});
    return out;
}

class ShippedTriggerVolume : public ShippedTriggers, public ::testing::WithParamInterface<Param> {};

TEST_P(ShippedTriggerVolume, RunsItsRuleAtTheContactAndItsSequenceAtItsDeadlines) {
    const Case& c = *GetParam().c;
    c.stage(*this);
    if (!c.steps.empty())
        Time::timeScale = GetParam().scale;
    const Snapshot before = State(c.watched);
    const int scene = SceneHandle();
    const std::int64_t contact = Enter(c.car, c.volume);
    Snapshot last = State(c.watched);
    EXPECT_THAT(Diff(before, last), UnorderedElementsAreArray(c.atContact)) << "at the contact";
    // A wait falls due in the first frame that reaches it and the next wait counts from there,
    // so each step is timed from the frame of the one before.
    std::int64_t from = contact;
    double fromAt = 0;
    for (const Step& step : c.steps) {
        RunTo(from, step.at - fromAt, true);
        ASSERT_EQ(SceneHandle(), scene) << "reloaded before " << step.at;
        EXPECT_THAT(Diff(last, State(c.watched)), IsEmpty()) << "just before " << step.at;
        RunTo(from, step.at - fromAt);
        if (step.changes == std::vector<std::string>{"reloaded"}) {
            EXPECT_NE(SceneHandle(), scene) << "at " << step.at;
            break;
        }
        const Snapshot now = State(c.watched);
        EXPECT_THAT(Diff(last, now), UnorderedElementsAreArray(step.changes)) << "at " << step.at;
        last = now;
        from = Time::ClockUs();
        fromAt = step.at;
    }
    EXPECT_THAT(Errors(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedTriggerVolume, ::testing::ValuesIn(Params()),
                         [](const ::testing::TestParamInfo<Param>& info) {
                             return std::string(info.param.c->id) + "AtScale" +
                                    std::to_string(static_cast<int>(info.param.scale));
                         });

// A failure restarts the same level: its opening runs again, with nothing stored.
TEST_F(ShippedTriggers, TheRiverRestartsTheTruckDrive) {
    Play(1);
    const std::int64_t contact = Enter("/Vehicles/Truck", "/Level1/Road/River");
    RunTo(contact, 8);
    Frames(1);
    EXPECT_EQ(LevelsTT::LevelNo, 1);
    EXPECT_TRUE(Active("/Vehicles/Truck"));
    EXPECT_FALSE(Self("/UI/Loser"));
    EXPECT_FALSE(PlayerPrefs::HasKey("levelLL1"));
    EXPECT_THAT(Errors(), IsEmpty());
}

// The barn ends the drive and plays its shot; the countdown still ends the chase and opens the
// panel 7 s after 00:00 (the level's key was stored by its opening).
TEST_F(ShippedTriggers, TheHideoutEndsTheDriveAndTheCountdownTheChase) {
    Play(2);
    Get("/Stage/L5Anim").SetActive(true); // the police race's start cut-scene
    // Past the moment of slow motion that comes with the countdown.
    ASSERT_TRUE(
        world_.RunUntil([&] { return Active("/UI/L5Timer") && Time::timeScale == 1.0f; }, 50 * 20));
    Enter("/Vehicles/RaceCars/L5Car0", "/Level2/Hideout");
    EXPECT_FALSE(Self("/Vehicles/RaceCars/L5Car0"));
    EXPECT_FALSE(Self("/Level2/Hideout"));
    EXPECT_TRUE(Self("/Level2/L7FinishAnim"));
    EXPECT_FALSE(Self("/UI/Minimap"));
    EXPECT_TRUE(Self("/UI/DriveControls")) << "the countdown's end takes the controls";
    ASSERT_TRUE(world_.RunUntil([&] { return world_.Logged("Comp"); }, 50 * 40));
    EXPECT_FALSE(Self("/UI/DriveControls"));
    Advance(7);
    EXPECT_TRUE(Self("/UI/CompletePanel"));
    EXPECT_EQ(PlayerPrefs::GetInt("levelLL2"), 1);
    EXPECT_THAT(Errors(), IsEmpty());
}

} // namespace
