/*
 * Drives a plough over a row of patches and checks the Farming component's count, progress bar,
 * dust, countdown and end of level. Tests move the tractor by setting its position, run one or
 * more frames of a quarter second, and compare the scene, the log and the stored preferences. Two
 * things advance together in a frame: contacts, which raise the count, and the clock, which can
 * end the level. Contact tests therefore start from 100 s, far from the end, and the end tests
 * from about 2 s.
 */
#include "PlayerTestSupport.h"

#include "Script/Farming.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Screen.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarController.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace player_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The tractor with its plough, which carries the level and meets the patches; four patches in a
// row, a stone and a patch that lacks its box collider.
std::string FieldObjects(float startSeconds) {
    // The text starts with a comma because HolderScene pastes it behind its own objects. OnFoot
    // and Man have to be here since the holder's HUD component refers to both paths. A negative
    // startSeconds is no time at all: it leaves levelTime an empty list.
    return R"(,
      {"name": "OnFoot", "active": false, "children": [{"name": "Man"}]},
      {"name": "Tractor", "transform": {"position": [0, 0, -100]}, "components": [
        {"type": "BoxCollider", "size": [2, 2, 2]},
        {"type": "Rigidbody", "drag": 0.01, "isKinematic": true},
        {"type": "CarController"}
      ], "children": [
        {"name": "Dust", "active": false},
        {"name": "Plough", "transform": {"position": [0, 0, -3]}, "components": [
          {"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]},
          {"type": "Farming", "progressbar": "/Hud/Bar", "progressbarfill": "/Hud/Bar/Fill",
           "particles": "/Tractor/Dust", "player": "/Tractor", "timer": "/Hud/Timer",
           "levelTime": [)" +
           (startSeconds < 0 ? "" : Number(startSeconds)) +
           R"(], "insts": ["/Hud/I0", "/Hud/I1", "/Hud/I2"],
           "fade": "/Hud/Fade", "fieldfinish": "/FieldFinish", "rcccam": "/Hud/ChaseCam",
           "rcccanvas": "/Hud/Controls"}]}]},
      {"name": "Hud", "children": [
        {"name": "Bar", "active": false, "children": [
          {"name": "Fill", "components": [{"type": "Image", "fillAmount": 0}]}]},
        {"name": "Timer", "components": [{"type": "Text", "text": "--:--"}]},
        {"name": "I0"}, {"name": "I1"}, {"name": "I2"}, {"name": "Fade", "active": false},
        {"name": "ChaseCam"}, {"name": "Controls"}]},
      {"name": "FieldFinish", "active": false},
      {"name": "Field", "children": [
        {"name": "P0", "tag": "changemat", "transform": {"position": [10, 0, 0]},
         "components": [{"type": "BoxCollider", "size": [2, 1, 2]}]},
        {"name": "P1", "tag": "changemat", "transform": {"position": [20, 0, 0]},
         "components": [{"type": "BoxCollider", "size": [2, 1, 2]}]},
        {"name": "P2", "tag": "changemat", "transform": {"position": [30, 0, 0]},
         "components": [{"type": "BoxCollider", "size": [2, 1, 2]}]},
        {"name": "P3", "tag": "changemat", "transform": {"position": [40, 0, 0]},
         "components": [{"type": "BoxCollider", "size": [2, 1, 2]}]},
        {"name": "Stone", "transform": {"position": [50, 0, 0]},
         "components": [{"type": "BoxCollider", "size": [2, 1, 2]}]},
        {"name": "Odd", "tag": "changemat", "transform": {"position": [60, 0, 0]},
         "components": [{"type": "SphereCollider", "radius": 1}]}]})";
}

class FarmingLevel : public PlayerTest {
protected:
    FarmingLevel() : PlayerTest(0.25) {}

    void LoadField(float startSeconds) { Load(HolderScene(FieldObjects(startSeconds))); }

    // The plough over the object at `path`, for one frame.
    void PloughOver(const std::string& path) {
        // The plough hangs 3 units behind the tractor, so the tractor goes 3 units ahead of the
        // target to centre the plough on it. Its own box then spans z 2 to 4 while a patch ends at
        // z 1, so the tractor's body stays off the patch. Patches lie 10 units apart, which keeps
        // the plough on one at a time.
        Vector3 at = world.Get(path).transform().position();
        world.Get("/Tractor").transform().SetPosition(at + Vector3{0, 0, 3});
        world.StepFrames(1);
    }
    [[nodiscard]] Farming& Level() const { return world.Get<Farming>("/Tractor/Plough"); }
    [[nodiscard]] float Fill() const { return world.Get<Image>("/Hud/Bar/Fill").fillAmount(); }
    [[nodiscard]] std::string Reading() const { return world.Get<Text>("/Hud/Timer").text; }
};

TEST_F(FarmingLevel, EachPatchCountsOnce) {
    LoadField(100);
    PloughOver("/Field/P0");
    EXPECT_EQ(On("/Hud/Bar"), "on");
    PloughOver("/Field/P1");
    EXPECT_EQ(Level().materialcount, 2);
    EXPECT_FLOAT_EQ(Fill(), 0.01f);

    // The stone lacks the changemat tag and must not count. P0 must not count twice, even though
    // the plough has been away from it.
    PloughOver("/Field/Stone");
    PloughOver("/Field/P0"); // left and entered again
    EXPECT_EQ(Level().materialcount, 2);

    // The plough switched off and on again over a counted patch.
    PloughOver("/Field/P1");
    // Switching the plough off and on would begin a new contact with whatever lies below it. P1
    // still does not count again because its collider was disabled when it was first counted.
    world.Get("/Tractor/Plough").SetActive(false);
    world.StepFrames(1);
    world.Get("/Tractor/Plough").SetActive(true);
    world.StepFrames(1);
    EXPECT_EQ(Level().materialcount, 2);
    EXPECT_FALSE(world.Get<BoxCollider>("/Field/P1").enabled());

    // A patch whose collider something enables again is met anew.
    world.Get<BoxCollider>("/Field/P1").SetEnabled(true);
    world.StepFrames(1);
    EXPECT_EQ(Level().materialcount, 3);
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(FarmingLevel, TheBarIsFullAtTwoHundredAndTheCountGoesOn) {
    LoadField(100);
    // Starting at 198 avoids 198 real contacts. Each patch is worth 0.005 of the bar: 199 gives
    // 0.995, 200 gives 1, and 201 would give 1.005 but the bar stays at 1.
    Level().materialcount = 198;
    PloughOver("/Field/P0");
    EXPECT_FLOAT_EQ(Fill(), 199 * 0.005f);
    PloughOver("/Field/P1");
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    PloughOver("/Field/P2");
    EXPECT_EQ(Level().materialcount, 201);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
}

TEST_F(FarmingLevel, APatchWithoutBoxColliderCountsAtEveryContactAndFails) {
    LoadField(100);
    PloughOver("/Field/Odd");
    // Driving to the stone takes the plough off the odd patch, so the return is a second contact.
    // With no box collider to switch off, the patch counts both times, and each contact logs an
    // error after the count has gone up.
    PloughOver("/Field/Stone");
    PloughOver("/Field/Odd");
    EXPECT_EQ(Level().materialcount, 2);
    EXPECT_EQ(Errors().size(), 2u);
    EXPECT_FLOAT_EQ(Fill(), 0.0f) << "the error comes before the fill";
}

TEST_F(FarmingLevel, ParticlesShowAboveFiveKilometresAnHour) {
    LoadField(100);
    auto& car = *world.Get("/Tractor").GetComponent<CarController>();
    // The limit itself does not show the dust: 5 is off and 5.01 is on.
    for (auto [speed, shown] :
         {std::pair{6.0f, "on"}, {5.0f, "off"}, {5.01f, "on"}, {0.0f, "off"}}) {
        car.speed = speed;
        world.StepFrames(1);
        EXPECT_EQ(On("/Tractor/Dust"), shown) << speed;
    }
}

// At 00:00 the level is stored and the end runs at the time scale of 2 it sets: the fade after
// 4 scaled seconds (2 s of frame time), the field-finish content after 6 (3 s).
TEST_F(FarmingLevel, TheReadingOf0000EndsTheLevelOnceWithNoPatchCounted) {
    LoadField(2);
    // Loading has already run one frame, so the first reading is of 1.75 s. Then come 1.5, which
    // rounds to the even 2, 1.25, 1.0 and 0.75; the fifth step leaves 0.5 and reads 00:00.
    const std::vector<std::string> readings = {"00:02", "00:02", "00:01", "00:01", "00:01"};
    for (const std::string& reading : readings) {
        EXPECT_EQ(Reading(), reading);
        world.StepFrames(1);
    }
    // 0.5 s left: the reading that ends the level.
    EXPECT_EQ(Reading(), "00:00");
    EXPECT_THAT(world.Messages(LogLevel::Info), ElementsAre("Okayg", "010"));
    EXPECT_EQ(PlayerPrefs::GetInt("levelLL7"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("LevelSave"), 8);
    EXPECT_EQ(Time::timeScale, 2.0f);
    EXPECT_EQ(Level().timme, 1);
    EXPECT_EQ(world.Get("/Tractor").GetComponent<Rigidbody>()->drag, 5.0f);
    for (const char* path : {"/UI/Minimap", "/Hud/I0", "/Hud/I1", "/Hud/I2", "/Hud/Fade"})
        EXPECT_EQ(On(path), "off") << path;
    EXPECT_EQ(Screen::sleepTimeout, SleepTimeout::NeverSleep);

    const std::int64_t end = Time::ClockUs();
    const std::int64_t realEnd = Time::RealClockUs();
    // At scale 2 a frame is worth 0.5 scaled seconds, so this stops at 3.5 and the next call runs
    // the one frame that reaches 4. Checking both sides pins the deadline to a single frame.
    RunTo(end, 4, true);
    EXPECT_EQ(On("/Hud/Fade"), "off");
    RunTo(end, 4);
    EXPECT_EQ(Time::RealClockUs() - realEnd, 2'000'000);
    EXPECT_EQ(On("/Hud/Fade"), "on");
    RunTo(end, 6, true);
    EXPECT_EQ(On("/FieldFinish"), "off");
    RunTo(end, 6);
    EXPECT_EQ(Time::RealClockUs() - realEnd, 3'000'000);
    for (auto [path, state] : {std::pair{"/FieldFinish", "on"},
                               {"/Hud/ChaseCam", "off"},
                               {"/Hud/Controls", "off"},
                               {"/Hud/Fade", "off"},
                               {"/Tractor/Plough", "off"}})
        EXPECT_EQ(On(path), state) << path;
    // Twelve frames after the end the timer has not gone below zero and the end has not run again.
    EXPECT_EQ(Reading(), "00:00");
    EXPECT_EQ(world.CountLogged("Okayg"), 1);
    EXPECT_EQ(Time::timeScale, 2.0f) << "left at 2 for the next writer";
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(FarmingLevel, ALongStepCannotJumpOverTheEnd) {
    LoadField(2.2f);
    // Loading took 0.25 s at normal speed, leaving 1.95. The second frame here would go from 0.95
    // to -0.05, which reads -01:00 and would miss the 00:00 that ends the level, so the count has
    // to stop at zero.
    Time::timeScale = 4; // 1 scaled second a frame: 0.95 left, then a step past zero
    world.StepFrames(1);
    EXPECT_EQ(Reading(), "00:01");
    world.StepFrames(1);
    EXPECT_EQ(Reading(), "00:00");
    EXPECT_TRUE(world.Logged("010"));
    EXPECT_EQ(PlayerPrefs::GetInt("levelLL7"), 1);
}

TEST_F(FarmingLevel, WithoutAStartValueTheCountGoesBelowZeroAndNeverEnds) {
    // The fixture's Load cannot be used because it asserts that start-up logs no error, and here
    // one is expected. The count starts from 0 and its first frame gives -0.25, which reads
    // -01:00, so the ending 00:00 is never met. Twenty frames make -5 s: minutes -1, seconds -5.
    content.Scene("Story", HolderScene(FieldObjects(-1)));
    content.Build({"Story"});
    LevelsTT::LevelNo = 7;
    ASSERT_TRUE(world.LoadScene(0));
    world.StepFrames(20);
    EXPECT_EQ(Errors().size(), 1u) << "the start-up handler fails on the empty levelTime";
    EXPECT_EQ(Reading(), "-01:-05");
    EXPECT_FALSE(world.Logged("Okayg"));
}

} // namespace
