/*
 * Drives a car carrying VehiclePlayer into tagged triggers and checks what changes at the contact
 * and at each later deadline. VehicleObjects builds the scene text and HolderScene wraps it; State
 * flattens the loaded scene into named strings, and Diff of two such snapshots yields the
 * "name=value" entries that the tables list. Enter makes the contact and returns its clock, from
 * which RunTo measures the later steps. The table tests reset the statics and reload the scene
 * before every row, so no row sees what an earlier one left behind.
 */
#include "PlayerTestSupport.h"

#include "Script/Garage.h"
#include "Script/VehiclePlayer.h"

#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/ChaseCamera.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace player_test;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAreArray;

namespace {

// The order fixes where each trigger stands: the first is at x = 20 and each next one 20 further
// on. Finish is second, hence the expected "car=40,0,20 @30" below; putting a tag in front of it
// would move that value.
const char* const kTags[] = {"Hit",         "Finish",   "Finishl2", "FinishL3", "FinishL4",
                             "FinishL6",    "FinishL7", "Fail",     "Fail0",    "SpeedFast",
                             "SpeedNormal", "Field",    "Speed",    "Gang",     "Hitt"};

// Stage objects the rules switch; the ones the rules switch on start off.
const char* const kStageOff[] = {
    "Confetti",  "FinishCut", "FinishCut0", "L4FinishAnim", "L7FinishAnim", "Lose",   "GarageUI",
    "GarageCam", "Fade",      "Trails",     "Timee",        "Cutscene0",    "Dummy0", "Dummy1",
    "Dummy3",    "Bmw1",      "I7",         "I9",           "I12"};
// I0 to I12 are split between the two lists: I7, I9 and I12 start off and the others on. An object
// must start in the state opposite to the one a rule gives it, or the change would not show in a
// Diff.
const char* const kStageOn[] = {"Dummy2", "Bmw0", "I0",  "I1",  "I2",  "I3",  "I4", "I5",
                                "I6",     "I8",   "I10", "I11", "CP0", "CP1", "CP2"};

// Returns objects to be appended to a scene that already has some, so the text begins with a
// comma. Names under /Marks and /UI are used here and in State but not created here; they have to
// come from HolderScene.
std::string VehicleObjects() {
    std::string stage;
    for (const char* name : kStageOff)
        stage += std::string(R"({"name": ")") + name + R"(", "active": false},)";
    // Entries of both lists end in a comma because the Sound object always follows them in the
    // Stage's children. The triggers and insts below have nothing after them, so they put the
    // comma in front of every entry but the first.
    for (const char* name : kStageOn)
        stage += std::string(R"({"name": ")") + name + R"("},)";
    std::string triggers;
    int x = 0;
    // The boxes are 4 units wide and their centres 20 apart, so the car, 2 wide and 4 long,
    // touches one trigger at a time. The turn of 30 degrees makes it visible when a rule copies
    // the trigger's rotation to the car.
    for (const char* tag : kTags) {
        x += 20;
        triggers += std::string(triggers.empty() ? "" : ",") + R"({"name": "T)" + tag +
                    R"(", "tag": ")" + tag + R"(", "transform": {"position": [)" +
                    std::to_string(x) + R"(, 0, 20], "rotation": {"euler": [0, 30, 0]}},
                    "components": [{"type": "BoxCollider", "isTrigger": true,
                                    "size": [4, 4, 4]}]})";
    }
    std::string insts;
    for (int i = 0; i <= 12; ++i)
        insts += std::string(i ? "," : "") + "\"/Stage/I" + std::to_string(i) + "\"";
    // The starting values are chosen so that rules show against them: damping 0.01, which later
    // steps restore, and the camera's 6/2/10, which Field turns into 7/1.8/10. The body is
    // kinematic, so forces do not move the car and its pose changes only when it is set. The third
    // bmwplayer entry is a mark, not a car, and the placement of the race car depends on that
    // list.
    return R"(,
      {"name": "OnFoot", "active": false, "children": [{"name": "Man"}]},
      {"name": "Car", "tag": "CarPlayer", "components": [
        {"type": "BoxCollider", "size": [2, 1, 4]},
        {"type": "Rigidbody", "drag": 0.01, "isKinematic": true},
        {"type": "CarController"},
        {"type": "VehiclePlayer", "finishCutscene": "/Stage/FinishCut",
         "finishCutscene0": "/Stage/FinishCut0", "rcccam": "/Rig/ChaseCam",
         "rcccanvass": "/Rig/Controls", "confetti": "/Stage/Confetti",
         "L4FinishAnim": "/Stage/L4FinishAnim", "L7FinishAnim": "/Stage/L7FinishAnim",
         "fieldPos": "/Marks/FieldPos", "lose": "/Stage/Lose", "garageui": "/Stage/GarageUI",
         "garageCam": "/Stage/GarageCam", "fade": "/Stage/Fade", "trails": "/Stage/Trails",
         "timee": "/Stage/Timee",
         "l4dummyPlayers": ["/Stage/Dummy0", "/Stage/Dummy1", "/Stage/Dummy2", "/Stage/Dummy3"],
         "cutscene": ["/Stage/Cutscene0"],
         "bmwplayer": ["/Stage/Bmw0", "/Stage/Bmw1", "/Marks/RaceStart"],
         "Racecarplayer": ["/Race/Race0", "/Race/Race1", "/Race/Race2"],
         "insts": [)" +
           insts + R"(], "CP": ["/Stage/CP0", "/Stage/CP1", "/Stage/CP2"],
         "cpSound": "/Stage/Sound"}
      ], "children": [{"name": "Wreck", "active": false}]},
      {"name": "Rig", "children": [
        {"name": "ChaseCam", "components": [
          {"type": "ChaseCamera", "distance": 6, "height": 2, "pitch": 10}]},
        {"name": "Controls"}]},
      {"name": "Race", "children": [{"name": "Race0"}, {"name": "Race1"}, {"name": "Race2"}]},
      {"name": "Stage", "children": [)" +
           stage + R"({"name": "Sound", "components": [
          {"type": "AudioSource", "clip": "Beep", "playOnAwake": false}]}]},
      {"name": "Triggers", "children": [)" +
           triggers + "]}";
}

class VehicleRules : public PlayerTest {
protected:
    void SetUp() override { Load(HolderScene(VehicleObjects())); }

    // Whatever is missing from this snapshot goes unnoticed by the tables, so a rule that touches
    // a new object or value needs an entry here. Stage objects and triggers are keyed by bare
    // name, the rest by path or a short word. The values are text so that one Diff can compare
    // switches, numbers and poses alike.
    [[nodiscard]] Snapshot State() const {
        Snapshot s;
        for (const char* name : kStageOff)
            s[name] = On(std::string("/Stage/") + name);
        for (const char* name : kStageOn)
            s[name] = On(std::string("/Stage/") + name);
        for (const char* tag : kTags)
            s[std::string("T") + tag] = On(std::string("/Triggers/T") + tag);
        for (const char* path : {"/UI/Minimap", "/UI/GunArrow", "/UI/HealthBar", "/UI/Complete",
                                 "/Rig/ChaseCam", "/Rig/Controls", "/OnFoot", "/Car", "/Car/Wreck"})
            s[path] = On(path);
        GameObject& car = world.Get("/Car");
        s["damping"] = Number(car.GetComponent<Rigidbody>()->drag);
        s["engine"] = car.GetComponent<CarController>()->engineRunning ? "on" : "off";
        s["car"] = Pose(car.transform());
        auto& cam = world.Get<ChaseCamera>("/Rig/ChaseCam");
        s["camera"] = Number(cam.distance) + "/" + Number(cam.height) + "/" + Number(cam.pitch);
        s["sound"] = world.Get<AudioSource>("/Stage/Sound").isPlaying() ? "playing" : "quiet";
        s["footCanvas"] = world.Get<Canvas>("/UI/FootControls").enabled() ? "on" : "off";
        s["man"] = Pose(world.Get("/OnFoot/Man").transform());
        s["dummy3"] = Pose(world.Get("/Stage/Dummy3").transform());
        for (int i = 0; i < 3; ++i)
            s["race" + std::to_string(i)] =
                Pose(world.Get("/Race/Race" + std::to_string(i)).transform());
        s["timeScale"] = Number(Time::timeScale);
        s["key"] = std::to_string(PlayerPrefs::GetInt("levelLL7"));
        // The handle differs after a reload, which is how the tests tell a restarted scene from
        // the old one.
        s["scene"] = std::to_string(SceneHandle());
        std::string log;
        for (const auto& m : world.Messages(LogLevel::Info))
            log += (log.empty() ? "" : "|") + m;
        s["log"] = log;
        return s;
    }

    // Drives the car into the trigger of `tag` (half a unit off its centre) for one frame and
    // returns the clock of that frame.
    std::int64_t Enter(const std::string& tag) {
        GameObject& trigger = world.Get("/Triggers/T" + tag);
        // Off centre on purpose: a rule that places the car on the trigger gives x = 40 for
        // Finish, while merely driving in leaves it at 40.5.
        world.Get("/Car").transform().SetPosition(trigger.transform().position() +
                                                  Vector3{0.5f, 0, 0});
        world.StepFrames(1);
        return Time::ClockUs();
    }
    // Moves the car far from the triggers and steps a frame so that the contact ends. Without this
    // a second Enter of the same trigger would be no new contact.
    void Leave() {
        world.Get("/Car").transform().SetPosition({0, 0, -200});
        world.StepFrames(1);
    }
};

// What one contact changes at once, rule by rule.
TEST_F(VehicleRules, EachTagChangesExactlyItsRule) {
    struct Case {
        const char* tag;
        std::vector<std::string> changes; // besides "car=" (the drive into the trigger)
    };
    // The lists are complete: an extra change fails the row just as a missing one does. Hitt has
    // an empty list, so entering its trigger must change nothing in the snapshot although its name
    // begins like Hit. Fail and Fail0 do not list their own trigger as switched off, which is what
    // lets a failure repeat.
    const Case cases[] = {
        {"Hit", {"Confetti=on", "sound=playing", "THit=off"}},
        {"Finish",
         {"engine=off", "/UI/Minimap=off", "damping=500", "/Rig/Controls=off", "/Rig/ChaseCam=off",
          "FinishCut=on", "TFinish=off", "I8=off", "car=40,0,20 @30"}},
        {"Finishl2",
         {"/UI/Minimap=off", "/Rig/Controls=off", "/Rig/ChaseCam=off", "FinishCut0=on",
          "TFinishl2=off", "damping=10", "I0=off"}},
        {"FinishL3",
         {"TFinishL3=off", "log=020", "I11=off", "/UI/Minimap=off", "/Rig/Controls=off", "CP0=off",
          "damping=2", "I1=off", "I9=on", "race0=30,0,-30 @180", "key=1"}},
        {"FinishL4",
         {"/UI/Minimap=off", "CP1=off", "/Rig/Controls=off", "damping=2", "TFinishL4=off"}},
        {"FinishL6",
         {"/UI/Minimap=off", "CP2=off", "I5=off", "/Rig/Controls=off", "damping=2",
          "TFinishL6=off"}},
        {"FinishL7", {"/UI/Minimap=off", "L7FinishAnim=on", "TFinishL7=off", "/Car=off"}},
        {"Fail",
         {"/UI/Minimap=off", "I2=off", "I3=off", "I4=off", "/Car/Wreck=on", "/Rig/ChaseCam=off",
          "/Rig/Controls=off"}},
        {"Fail0", {"/UI/Minimap=off", "Fade=on"}},
        {"SpeedFast", {"timeScale=1.5", "TSpeedFast=off"}},
        {"SpeedNormal", {"TSpeedNormal=off"}},
        {"Field", {"Timee=on", "damping=3", "I6=off", "I7=on", "Fade=on", "TField=off"}},
        {"Speed", {"Confetti=on", "sound=playing", "damping=0.4", "TSpeed=off"}},
        {"Gang",
         {"damping=4", "TGang=off", "engine=off", "I5=off", "/UI/GunArrow=on", "/UI/HealthBar=on",
          "/UI/Minimap=off"}},
        {"Hitt", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // Must come before the load and the first snapshot. SpeedFast leaves the time scale at
        // 1.5, and the next row, SpeedNormal, expects no change of time scale.
        engine::testing::World::ResetStatics();
        Load(HolderScene(VehicleObjects()));
        const Snapshot before = State();
        Enter(c.tag);
        std::vector<std::string> changes;
        for (auto& change : Diff(before, State()))
            if (!change.starts_with("car=") || std::string(c.tag) == "Finish")
                changes.push_back(change);
        EXPECT_THAT(changes, UnorderedElementsAreArray(c.changes));
        EXPECT_THAT(Errors(), IsEmpty());
    }
}

// The routines' later steps: nothing changes just before each deadline, exactly the step's
// changes at it, under time scales 1 and 2.
TEST_F(VehicleRules, SequencesRunTheirStepsAtTheirScaledDeadlines) {
    struct Step {
        double at; // scaled seconds after the contact
        std::vector<std::string> changes;
    };
    struct Case {
        const char* tag;
        std::vector<Step> steps;
    };
    // Times count from the contact, not from the previous step. FinishL6 switches the camera off
    // at 1.5 s and the car at 1.8 s, so the second step comes 0.3 s after the first.
    const Case cases[] = {
        {"FinishL3", {{6, {"/UI/Complete=on"}}}},
        {"FinishL4", {{3, {"/Rig/ChaseCam=off", "L4FinishAnim=on"}}}},
        {"FinishL6", {{1.5, {"/Rig/ChaseCam=off", "Cutscene0=on"}}, {1.8, {"/Car=off"}}}},
        {"Fail", {{2, {"Lose=on", "engine=off"}}, {8, {"scene=reloaded"}}}},
        {"Fail0", {{1.5, {"scene=reloaded"}}}},
        {"Field",
         {{2,
           {"camera=7/1.8/10", "Trails=on", "Fade=off", "dummy3=50,0,50 @45", "Dummy2=off",
            "Dummy3=on"}},
          {2.3, {"damping=0.01"}}}},
        {"Speed", {{3, {"damping=0.01"}}}},
        {"Gang",
         {{1.5,
           {"footCanvas=on", "man=5,0,5 @90", "/Rig/ChaseCam=off", "/Rig/Controls=off", "I12=on",
            "/OnFoot=on"}}}},
    };
    // ClockUs advances with the time scale, so the same deadlines hold at both scales; at scale 2
    // they arrive in half the real time.
    for (float scale : {1.0f, 2.0f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.tag) + " at time scale " + Number(scale));
            engine::testing::World::ResetStatics();
            Load(HolderScene(VehicleObjects()));
            Time::timeScale = scale;
            const int scene = SceneHandle();
            const std::int64_t contact = Enter(c.tag);
            for (const Step& step : c.steps) {
                // Taken afresh for each step, after the previous one has run, so a Diff holds this
                // step's changes alone and the check just before the deadline proves that nothing
                // happened in between.
                Snapshot before = State();
                RunTo(contact, step.at, true);
                EXPECT_THAT(Diff(before, State()), IsEmpty()) << "just before " << step.at;
                RunTo(contact, step.at);
                // A reload replaces the whole scene, so comparing snapshots would mean nothing;
                // the row's marker text and the exact time of the reload are checked instead. If
                // the reload failed to happen, the marker would match no real change and the check
                // below would fail.
                if (SceneHandle() != scene) {
                    EXPECT_EQ(step.changes, std::vector<std::string>{"scene=reloaded"});
                    EXPECT_EQ(Time::ClockUs() - contact, SecondsToUs(step.at));
                    continue;
                }
                EXPECT_THAT(Diff(before, State()), UnorderedElementsAreArray(step.changes))
                    << "at " << step.at;
            }
            EXPECT_THAT(Errors(), IsEmpty());
        }
    }
}

TEST_F(VehicleRules, OneShotTriggersActOncePerLoadAndFailuresRepeat) {
    Enter("Hit");
    // Switched off by hand so that a second run of the rule would show.
    world.Get("/Stage/Confetti").SetActive(false);
    Leave();
    Enter("Hit");
    EXPECT_EQ(On("/Stage/Confetti"), "off") << "the trigger is off and raises nothing";

    // Switched on again while the car still overlaps it: a new contact.
    world.Get("/Triggers/THit").SetActive(true);
    world.StepFrames(1);
    EXPECT_EQ(On("/Stage/Confetti"), "on");

    // A second "Fail" entry starts a second sequence; the first one's reload ends both.
    const int scene = SceneHandle();
    const std::int64_t first = Enter("Fail");
    RunTo(first, 1);
    Leave();
    const std::int64_t second = Enter("Fail");
    RunTo(first, 2);
    EXPECT_EQ(On("/Stage/Lose"), "on");
    world.Get("/Stage/Lose").SetActive(false);
    // The second contact came just over a second after the first, so its 2 s step falls after Lose
    // was switched off by hand and before the first sequence reloads at 8 s.
    RunTo(second, 2);
    EXPECT_EQ(On("/Stage/Lose"), "on") << "the second sequence repeats the first one's step";
    RunTo(first, 8);
    EXPECT_NE(SceneHandle(), scene);
    EXPECT_EQ(LevelsTT::LevelNo, 7) << "the same level restarts";
    EXPECT_EQ(PlayerPrefs::GetInt("levelLL7"), 0) << "a failure stores nothing";
    const int reloaded = SceneHandle();
    // The second sequence's own reload would have been due little more than a second after the
    // first one's, so these frames run well past it.
    world.StepFrames(10 * 20 + 20);
    EXPECT_EQ(SceneHandle(), reloaded) << "the second sequence ended with the old scene";
    EXPECT_THAT(Errors(), IsEmpty());
}

// A pending damping routine overwrites a later finish's damping; a vehicle switched off ends it.
TEST_F(VehicleRules, PendingDampingRoutinesRaceTheFinishes) {
    struct Case {
        const char* first;
        const char* finish;
        double finishAt;     // seconds after the first contact
        double checkAt;      // seconds after the first contact
        const char* damping; // at checkAt
    };
    // Speed restores 0.01 at 3 s and Field at 2.3 s, overwriting the 2 that a finish set in the
    // meantime. In the fourth row FinishL7 switches the car off at once, so Speed's 0.4 stays. In
    // the last, FinishL6 sets 2 at 1 s and switches the car off 1.8 s later, at about 2.8 s, just
    // before Speed's restore at 3 s, so the 2 stays.
    const Case cases[] = {
        {"Speed", "FinishL4", 1, 3, "0.01"},   {"Speed", "FinishL3", 2.5, 3, "0.01"},
        {"Field", "FinishL6", 1, 2.3, "0.01"}, {"Speed", "FinishL7", 1, 5, "0.4"},
        {"Speed", "FinishL6", 1, 5, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.finish);
        engine::testing::World::ResetStatics();
        Load(HolderScene(VehicleObjects()));
        const std::int64_t start = Enter(c.first);
        RunTo(start, c.finishAt);
        Enter(c.finish);
        RunTo(start, c.checkAt);
        EXPECT_EQ(Number(world.Get("/Car").GetComponent<Rigidbody>()->drag), c.damping);
        EXPECT_THAT(Errors(), IsEmpty());
    }
}

TEST_F(VehicleRules, TimeScaleZeroHoldsTheSequences) {
    const std::int64_t contact = Enter("FinishL3");
    // The contact's clock stays valid across the stop: no scaled time passes during the 400
    // frames, so RunTo still has the full 6 s to run afterwards.
    Time::timeScale = 0;
    world.StepFrames(400);
    EXPECT_EQ(On("/UI/Complete"), "off");
    EXPECT_EQ(PlayerPrefs::GetInt("levelLL7"), 1) << "stored at the contact";
    Time::timeScale = 1;
    RunTo(contact, 6);
    EXPECT_EQ(On("/UI/Complete"), "on");
}

TEST_F(VehicleRules, TheChosenRaceCarIsTheOneAtTheCarouselIndex) {
    // The other FinishL3 tests leave the index alone and see Race0 moved; here Race2 must take the
    // same place and Race0 must stay where it was.
    Garage::_index = 2;
    Enter("FinishL3");
    EXPECT_EQ(Pose(world.Get("/Race/Race2").transform()), "30,0,-30 @180");
    EXPECT_NE(Pose(world.Get("/Race/Race0").transform()), "30,0,-30 @180");
}

TEST_F(VehicleRules, GarageStageFinishRepeatsToTheSameEndState) {
    auto& vehicle = world.Get<VehiclePlayer>("/Car");
    Garage::_index = 1;
    // Called directly, without a trigger. It shares the log line, the stored key and the race
    // car's placement with the FinishL3 contact, but leaves CP0 on and the damping at 0.01 and
    // opens the garage camera and screen.
    vehicle.L3FinsihDelay0();
    const Snapshot once = State();
    EXPECT_EQ(once.at("key"), "1");
    EXPECT_EQ(once.at("log"), "020");
    for (auto [name, value] : std::map<std::string, std::string>{{"I11", "off"},
                                                                 {"/UI/Minimap", "off"},
                                                                 {"/Rig/Controls", "off"},
                                                                 {"I1", "off"},
                                                                 {"I9", "on"},
                                                                 {"Dummy0", "on"},
                                                                 {"race1", "30,0,-30 @180"},
                                                                 {"Bmw1", "on"},
                                                                 {"/Rig/ChaseCam", "off"},
                                                                 {"GarageCam", "on"},
                                                                 {"GarageUI", "on"},
                                                                 {"Bmw0", "off"},
                                                                 {"CP0", "on"},
                                                                 {"damping", "0.01"},
                                                                 {"/UI/Complete", "off"}})
        EXPECT_EQ(once.at(name), value) << name;
    // Deleted so that the second call has to store the key again; otherwise the 1 from the first
    // call would pass the check.
    PlayerPrefs::DeleteKey("levelLL7");
    vehicle.L3FinsihDelay0();
    Snapshot twice = State();
    EXPECT_EQ(twice.at("key"), "1");
    // The log grows with a second run, so it is the one entry taken from the first snapshot before
    // the two are compared whole.
    twice["log"] = once.at("log");
    EXPECT_EQ(twice, once);
}

TEST_F(VehicleRules, AMissingReferenceEndsTheRuleAtItsStep) {
    auto& vehicle = world.Get<VehiclePlayer>("/Car");
    // An empty list makes the race car's placement fail, partway through the routine that the
    // contact starts.
    vehicle.bmwplayer = {};
    const std::int64_t contact = Enter("FinishL3");
    EXPECT_EQ(Errors().size(), 1u);
    EXPECT_EQ(On("/Stage/I9"), "on") << "steps before the placement stay done";
    // One second past the 6 s at which the panel opens in an unbroken sequence.
    RunTo(contact, 7);
    EXPECT_EQ(On("/UI/Complete"), "off") << "the routine ended at the placement";
    EXPECT_EQ(PlayerPrefs::GetInt("levelLL7"), 1) << "the error ended the routine, not the rule";
}

} // namespace
