/*
 * Checks what happens when the walking player steps on a trigger: which objects go on or off,
 * where the tractor stands and how the camera is set. LoadOnFoot() builds the scene, State()
 * records the watched objects as text, Walk() puts the player on a trigger for one frame, and
 * Diff() of two records gives the changes to compare. Because the comparison covers the full list,
 * a change that a case does not name fails the test. The static state is reset wherever a test
 * loads the scene again in a loop, so one round does not colour the next.
 */
#include "PlayerTestSupport.h"

#include "Script/ChrPlayer.h"

#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/ChaseCamera.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace player_test;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAreArray;

namespace {

// Names of the plain objects placed under /Stage. OnFootObjects() creates them and State() watches
// them, so a name added here is both built and compared.
const char* const kStage[] = {"L3cP", "Duumytruck", "Particle",     "Particle0",  "L3Bacha",
                              "L1Cp", "FieldCp",    "Duumytractor", "Cultivator", "L3FinishPoint",
                              "Bmw0", "I0",         "I1",           "I2",         "I3"};
// The stage objects that are on at load; the others start off, except Bmw0, which the caller of
// OnFootObjects() decides.
const char* const kStartsOn[] = {"Duumytruck", "Particle",     "Particle0",
                                 "L3Bacha",    "Duumytractor", "I0"};

// The walking player with its boarding rules, the tractor it boards, and the car of "Hit",
// which carries the vehicle rules and parks on that trigger.
std::string OnFootObjects(bool carShownAtStart = true) {
    std::string stage;
    for (const char* name : kStage) {
        // Searching for a std::string compares the characters; searching for the bare pointer
        // would compare addresses.
        bool on = std::find(std::begin(kStartsOn), std::end(kStartsOn), std::string(name)) !=
                  std::end(kStartsOn);
        if (std::string(name) == "Bmw0")
            on = carShownAtStart;
        // The comma after each entry is valid because the Confetti object always follows the list.
        stage += std::string(R"({"name": ")") + name + R"(", "active": )" +
                 (on ? "true" : "false") + "},";
    }
    // The text opens with a comma since it is appended to the objects HolderScene() already has.
    // The player is a child of OnFoot, so switching OnFoot off takes the player out too. The
    // hidden car waits at x = 60, right on the "Hit" trigger, while the tractor is parked far from
    // the triggers at z = -300.
    return R"(,
      {"name": "OnFoot", "children": [{"name": "Man", "tag": "Player", "components": [
        {"type": "SphereCollider", "radius": 0.5},
        {"type": "Rigidbody", "isKinematic": true},
        {"type": "ChrPlayer", "L3cP": "/Stage/L3cP", "RccObj": "/Rig/RCC",
         "tractor": "/Tractor", "rcccam": "/Rig/ChaseCam", "rcccanvas": "/Rig/Controls",
         "duumytruck": "/Stage/Duumytruck", "particle": "/Stage/Particle",
         "particle0": "/Stage/Particle0", "L3Bacha": "/Stage/L3Bacha", "controller": "/OnFoot",
         "l1Cp": "/Stage/L1Cp", "fieldCp": "/Stage/FieldCp",
         "duumytractor": "/Stage/Duumytractor", "l1Pos": "/Route/L1Pos",
         "cultivator": "/Stage/Cultivator", "l3finishpoint": "/Stage/L3FinishPoint",
         "bmwCar": ["/Stage/Bmw0", "/Car"],
         "insts": ["/Stage/I0", "/Stage/I1", "/Stage/I2", "/Stage/I3"]}]}]},
      {"name": "Tractor", "active": false, "transform": {"position": [0, 0, -300]},
       "components": [
        {"type": "BoxCollider", "size": [2, 2, 4]},
        {"type": "Rigidbody", "drag": 0.01, "isKinematic": true},
        {"type": "CarController", "engineRunning": false, "enabled": false}]},
      {"name": "Car", "active": false, "transform": {"position": [60, 0, 0]}, "components": [
        {"type": "BoxCollider", "size": [2, 1, 4]},
        {"type": "Rigidbody", "isKinematic": true},
        {"type": "CarController"},
        {"type": "VehiclePlayer", "confetti": "/Stage/Confetti", "cpSound": "/Stage/Sound"}]},
      {"name": "Rig", "children": [
        {"name": "RCC", "active": false},
        {"name": "ChaseCam", "active": false, "components": [
          {"type": "ChaseCamera", "distance": 6, "height": 2, "pitch": 10}]},
        {"name": "Controls", "active": false}]},
      {"name": "Stage", "children": [)" +
           stage + R"({"name": "Confetti", "active": false},
        {"name": "Sound", "components": [
          {"type": "AudioSource", "clip": "Beep", "playOnAwake": false}]}]},
      {"name": "Route", "children": [{"name": "L1Pos", "transform": {"position": [7, 0, 9],
                                        "rotation": {"euler": [0, 60, 0]}}}]},
      {"name": "Triggers", "children": [
        {"name": "THitt", "tag": "Hitt", "transform": {"position": [20, 0, 0]},
         "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3]}]},
        {"name": "Tfield3", "tag": "field3", "transform": {"position": [40, 0, 0]},
         "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3]}]},
        {"name": "THit", "tag": "Hit", "transform": {"position": [60, 0, 0]},
         "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3]}]},
        {"name": "TFinish", "tag": "Finish", "transform": {"position": [80, 0, 0]},
         "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3]}]}]})";
}

class Boarding : public PlayerTest {
protected:
    void LoadOnFoot(bool carShownAtStart = true) {
        Load(HolderScene(OnFootObjects(carShownAtStart)));
        // Starts the minimap off, so that a boarding rule switching it on shows up as a change.
        world.Get("/UI/Minimap").SetActive(false);
    }
    void SetUp() override { LoadOnFoot(); }

    // Stage objects are recorded under their bare name and other objects under their path, which
    // is why the expected changes mix both forms. The tractor is read through its object, as it is
    // inactive at first.
    [[nodiscard]] Snapshot State() const {
        Snapshot s;
        for (const char* name : kStage)
            s[name] = On(std::string("/Stage/") + name);
        for (const char* path :
             {"/UI/Minimap", "/Rig/RCC", "/Rig/ChaseCam", "/Rig/Controls", "/OnFoot", "/Tractor",
              "/Car", "/Stage/Confetti", "/Triggers/THitt", "/Triggers/Tfield3", "/Triggers/THit",
              "/Triggers/TFinish"})
            s[path] = On(path);
        GameObject& tractor = world.Get("/Tractor");
        auto* car = tractor.GetComponent<CarController>();
        auto* body = tractor.GetComponent<Rigidbody>();
        s["tractor"] = Pose(tractor.transform());
        // Engine, controller and body are recorded apart, because a rule may show the tractor
        // without starting it: THitt does, Tfield3 also starts it.
        s["tractorEngine"] = car->engineRunning ? "on" : "off";
        s["tractorController"] = car->enabled() ? "enabled" : "disabled";
        s["tractorBody"] = Number(body->drag) + (body->isKinematic ? " kinematic" : " free");
        auto& cam = world.Get<ChaseCamera>("/Rig/ChaseCam");
        s["camera"] = Number(cam.distance) + "/" + Number(cam.height) + "/" + Number(cam.pitch);
        return s;
    }
    // Puts the player at the trigger's own position and steps one frame for the contact to act.
    // The trigger is found even when it is off, so a test can walk to one that should no longer
    // respond.
    void Walk(const std::string& trigger) {
        world.Get("/OnFoot/Man")
            .transform()
            .SetPosition(world.Get("/Triggers/" + trigger).transform().position());
        world.StepFrames(1);
    }
};

TEST_F(Boarding, EachTagBoardsItsVehicle) {
    struct Case {
        const char* trigger;
        std::vector<std::string> changes;
    };
    // THitt moves the tractor to the L1Pos marker, at 7,0,9 turned by 60 degrees, but leaves
    // engine, body and controller alone. Tfield3 starts it where it stands, frees the body and
    // raises the drag from 0.01 to 0.2. TFinish lists nothing, so any change at all on that
    // trigger fails.
    const Case cases[] = {
        {"THitt",
         {"I0=off", "I2=on", "/Rig/RCC=on", "tractor=7,0,9 @60", "/Tractor=on", "/Rig/ChaseCam=on",
          "/UI/Minimap=on", "/Rig/Controls=on", "/OnFoot=off", "Particle=off", "Duumytruck=off",
          "L1Cp=on"}},
        {"Tfield3",
         {"L3FinishPoint=on", "Duumytractor=off", "/Triggers/Tfield3=off", "/Tractor=on",
          "tractorEngine=on", "tractorBody=0.2 free", "tractorController=enabled", "Cultivator=on",
          "/Rig/ChaseCam=on", "/UI/Minimap=on", "/Rig/Controls=on", "I3=on", "FieldCp=on",
          "/OnFoot=off"}},
        {"THit",
         {"camera=5.5/1.45/17.5", "I1=on", "L3cP=on", "Particle0=off", "Duumytruck=off",
          "/Rig/RCC=on", "Bmw0=off", "/Car=on", "L3Bacha=off", "/UI/Minimap=on", "/Rig/Controls=on",
          "/Rig/ChaseCam=on", "/OnFoot=off",
          // The car comes up on the same trigger and collects it.
          "/Stage/Confetti=on", "/Triggers/THit=off"}},
        {"TFinish", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        engine::testing::World::ResetStatics();
        // A fresh scene for each case is needed because boarding switches OnFoot off and some
        // triggers too.
        LoadOnFoot();
        const Snapshot before = State();
        Walk(c.trigger);
        // The order of the changes is left open; their number and content are not.
        EXPECT_THAT(Diff(before, State()), UnorderedElementsAreArray(c.changes));
        EXPECT_THAT(Errors(), IsEmpty());
    }
}

TEST_F(Boarding, HittPutsTheTractorBackAtItsMarkerEveryTime) {
    Walk("THitt");
    // Moves the tractor and hides the checkpoint, so that the second boarding has something to put
    // right.
    world.Get("/Tractor").transform().SetPosition({100, 0, 100});
    world.Get("/Stage/L1Cp").SetActive(false);
    // The player has to be off the trigger before OnFoot comes back on, or it would appear already
    // standing there.
    world.Get("/OnFoot/Man").transform().SetPosition({0, 0, 50});
    world.Get("/OnFoot").SetActive(true); // back on foot
    Walk("THitt");
    EXPECT_EQ(Pose(world.Get("/Tractor").transform()), "7,0,9 @60");
    EXPECT_EQ(On("/Stage/L1Cp"), "on");
    // This trigger stays on and can be used again, unlike Tfield3, which switches itself off.
    EXPECT_EQ(On("/Triggers/THitt"), "on");
}

TEST_F(Boarding, Field3StartsTheEngineEvenWhenRunningAndActsOnce) {
    // An engine already running must still be running afterwards; a rule that merely flipped the
    // flag would stop it.
    world.Get("/Tractor").GetComponent<CarController>()->engineRunning = true;
    Walk("Tfield3");
    EXPECT_TRUE(world.Get("/Tractor").GetComponent<CarController>()->engineRunning);
    // Off by hand, the cultivator would come back on if the rule ran a second time.
    world.Get("/Stage/Cultivator").SetActive(false);
    world.Get("/OnFoot/Man").transform().SetPosition({0, 0, 50});
    world.Get("/OnFoot").SetActive(true);
    Walk("Tfield3");
    EXPECT_EQ(On("/Stage/Cultivator"), "off") << "its trigger is off";
}

// The walking player boards the car on "Hit"; the car, shown on the same trigger, collects it
// as a checkpoint and switches it off.
TEST_F(Boarding, HitTriggerServesTheWalkerAndThenTheCar) {
    Walk("THit");
    // The car must survive its own pickup: it switches off the trigger, not itself.
    EXPECT_EQ(On("/Car"), "on");
    world.StepFrames(1);
    EXPECT_EQ(On("/Stage/Confetti"), "on");
    EXPECT_EQ(On("/Triggers/THit"), "off");
    EXPECT_THAT(Errors(), IsEmpty());
}

// Both rounds start with the car hidden and LevelNo at 7, so a difference between them can come
// only from the stored progress: 3 shows the car, 5 does not.
TEST_F(Boarding, StoredProgressThreeShowsTheFirstCarAtStartUp) {
    for (int progress : {3, 5}) {
        engine::testing::World::ResetStatics();
        PlayerPrefs::SetInt("LevelSave", progress);
        LevelsTT::LevelNo = 7;
        // The scene is loaded from the build list by index here, not from text as in LoadOnFoot().
        content.Scene("Story", HolderScene(OnFootObjects(false)));
        content.Build({"Story"});
        ASSERT_TRUE(world.LoadScene(0));
        world.StepFrames(1);
        EXPECT_EQ(On("/Stage/Bmw0"), progress == 3 ? "on" : "off") << progress;
    }
}

TEST_F(Boarding, AMissingEntryEndsTheRuleAtItsStep) {
    // Emptying the list makes the first step of the THitt rule fail, as that step switches the
    // entries I0 and I2.
    world.Get<ChrPlayer>("/OnFoot/Man").insts = {};
    Walk("THitt");
    EXPECT_EQ(Errors().size(), 1u);
    EXPECT_EQ(On("/Tractor"), "off") << "nothing after the failing first step";
    // The player stays on foot instead of being left with neither body nor vehicle.
    EXPECT_EQ(On("/OnFoot"), "on");
}

} // namespace
