/*
 * Checks what each level number stages when the gameplay scene starts, and what its timed steps
 * change afterwards. A test loads a level, which runs the start frame, and compares objects,
 * placements, log lines and preferences with the expected opening. It then steps exact frame
 * counts of 20 ms to check both sides of a delay: the last frame before the change and the frame
 * that makes it. Most cases run with the time scale preset to 0 and to 1, because the opening must
 * come out the same from either.
 */
#include "GameplayFixture.h"

#include "Script/Garage.h"

#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/ChaseCamera.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>

using namespace engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace gameplay_test {
namespace {

// Every level at both start scales: the start-up handler sets 1 either way, and the frame in
// which it runs was scaled by the preset.
class EveryLevel : public GameplayTest,
                   public ::testing::WithParamInterface<std::tuple<int, float>> {};

TEST_P(EveryLevel, StagesFromTheShippedSceneAndPlaysOnWithoutAnError) {
    auto [level, preset] = GetParam();
    Play(level, preset);
    EXPECT_THAT(Errors(), IsEmpty());
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(Screen::sleepTimeout, SleepTimeout::NeverSleep);
    EXPECT_EQ(EventsManager::instance.get(), &Comp<EventsManager>("/Director"));
    EXPECT_FALSE(Self("/UI/Loading"));
    // Exactly one of the seven level roots may be active, the one whose number was loaded.
    for (int root = 0; root < 7; ++root)
        EXPECT_EQ(Self("/Level" + std::to_string(root)), root == level) << "root " << root;
    // Thirty further seconds let the delayed steps of the opening run, so an error in one of them
    // is caught too.
    Advance(30);
    EXPECT_THAT(Errors(), IsEmpty());
}

// Range excludes its end, so levels 0 to 6 at two scales make 14 cases. Number 7 has a test of its
// own because it is expected to log an error.
INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel,
                         ::testing::Combine(::testing::Range(0, 7), ::testing::Values(0.f, 1.f)));

// Each opening at both start scales; the waits count from the start frame either way.
class Opening : public GameplayTest, public ::testing::WithParamInterface<float> {
protected:
    // Hides the fixture's Play so that the test bodies name only the level, and the scale comes
    // from the parameter.
    void Play(int level) { GameplayTest::Play(level, GetParam()); }
};

TEST_P(Opening, Level6WalksTheFarmAndRunsTheIntroAfterThePlayerIsPlaced) {
    Play(6);
    // The logged label is not the level number: 6 writes L1, 1 writes L2, 0 writes L3, 3 writes L4
    // and 5 writes L6, while 4 and 2 write nothing. The match is exact, so an extra info line
    // fails the test.
    EXPECT_THAT(Infos(), ElementsAre("L1"));
    EXPECT_TRUE(Self("/Stage/L1Chrs"));
    EXPECT_FALSE(Self("/Level6/L1StartAnim"));
    EXPECT_FALSE(Self("/Music/MenuBgm"));
    ExpectAt("/OnFoot/Man", "/Markers/ThirdpersonPosL1");
    EXPECT_TRUE(Active("/OnFoot"));
    // The intro has begun: its first step ran inside the opening.
    EXPECT_EQ(PlayerPrefs::GetInt("LevelSave"), 1);
    EXPECT_TRUE(Active("/UI/Minimap"));
    EXPECT_TRUE(Active("/UI/L1Fade"));
    EXPECT_TRUE(Active("/Music/Songs/Song0"));
    EXPECT_TRUE(Active("/Music/IntroBgm"));

    Frames(84); // 1.7 s after the start frame is frame 85
    EXPECT_TRUE(Self("/Music/MenuBgm2"));
    EXPECT_FALSE(Self("/Level6/TractorPoint"));
    Frames(1);
    EXPECT_TRUE(Self("/Level6/TractorPoint"));
    EXPECT_FALSE(Self("/Music/MenuBgm2"));
    EXPECT_FALSE(Self("/Level6/StartScenery/Barn"));
    EXPECT_FALSE(Self("/Level6/StartScenery/Fence"));
    // 85 + 14 = 99 frames, so the fade is still up; it goes on frame 100, at 2.0 s.
    Frames(14);
    EXPECT_TRUE(Self("/UI/L1Fade"));
    Frames(1);
    EXPECT_FALSE(Self("/UI/L1Fade"));
    // 100 + 49 = 149 frames; the walking instruction appears and the intro music stops on frame
    // 150, at 3.0 s.
    Frames(49);
    EXPECT_FALSE(Self("/UI/Insts/FarmWalk"));
    Frames(1);
    EXPECT_TRUE(Self("/UI/Insts/FarmWalk"));
    EXPECT_FALSE(Self("/Music/IntroBgm"));
}

TEST_P(Opening, Level1StagesTheTruckWithItsCheckpointsAndCamera) {
    Play(1);
    EXPECT_THAT(Infos(), ElementsAre("L2"));
    for (const char* on :
         {"/UI/Minimap", "/Driving/RCC", "/Vehicles/Truck", "/Driving/ChaseCam",
          "/UI/DriveControls", "/Stage/L2CP", "/Stage/L2Chrs", "/UI/Insts/TruckDrive"})
        EXPECT_TRUE(Self(on)) << on;
    // Self reads an object's own flag, so an object that is hidden only through its parent would
    // fail here.
    for (const char* off :
         {"/Stage/L1FinishPoint", "/Level6/L1StartAnim", "/OnFoot", "/Vehicles/Tractor",
          "/Level6/FinishTimeline", "/Stage/L1Chrs", "/Stage/L1CP"})
        EXPECT_FALSE(Self(off)) << off;
    auto& cam = Comp<ChaseCamera>("/Driving/ChaseCam");
    EXPECT_EQ(cam.distance, 7.2f);
    EXPECT_EQ(cam.height, 2.2f);
    EXPECT_EQ(cam.pitch, 18.5f);
}

TEST_P(Opening, Level0FreesTheTruckBeforeHidingItAndReadiesTheField) {
    Play(0);
    EXPECT_THAT(Infos(), ElementsAre("L3"));
    auto& truck = Comp<Rigidbody>("/Vehicles/Truck");
    // The truck is already hidden when this is read, but its body keeps the freed state: not
    // kinematic, with the same 0.01 drag that resuming from pause sets.
    EXPECT_EQ(truck.drag, 0.01f);
    EXPECT_FALSE(truck.isKinematic);
    for (const char* off : {"/OnFoot", "/Stage/L2CP", "/Stage/L2Chrs", "/Vehicles/Truck",
                            "/Level1/FinishTimeline0", "/Stage/DummyChrL3"})
        EXPECT_FALSE(Self(off)) << off;
    for (const char* on : {"/Level0/FieldProps", "/Level0/FildStartAnim", "/Level0/L3CarTriggerA"})
        EXPECT_TRUE(Self(on)) << on;
    ExpectAt("/Level0/FieldVehicle", "/Level0/FieldStart");
    ExpectAt("/OnFoot/Man", "/Markers/FildChrPos");
}

TEST_P(Opening, Level3ShowsThePlayerForThreeSecondsThenTheCrowdCutScene) {
    Play(3);
    EXPECT_THAT(Infos(), ElementsAre("L4"));
    EXPECT_TRUE(Comp<CarController>("/Vehicles/Tractor").engineRunning);
    for (const char* on : {"/Stage/L3Bacha", "/Stage/L3CarTrigger", "/OnFoot"})
        EXPECT_TRUE(Self(on)) << on;
    for (const char* off :
         {"/Stage/L2CP", "/Level0/FinishTimeline1", "/Stage/DummyChrL3", "/UI/Insts/FieldWork"})
        EXPECT_FALSE(Self(off)) << off;
    ExpectAt("/OnFoot/Man", "/Markers/ThirdpersonPos");

    // Three seconds are 150 frames, so after 149 the player is still shown and the cut scene has
    // not begun.
    Frames(149);
    EXPECT_TRUE(Self("/OnFoot"));
    EXPECT_FALSE(Self("/Stage/L3Anim"));
    Frames(1);
    EXPECT_FALSE(Self("/OnFoot"));
    for (const char* on :
         {"/Stage/RacingPeople", "/Stage/DummyRaceCars/Dummy0", "/Stage/DummyRaceCars/Dummy1",
          "/Stage/DummyRaceCars/Dummy2", "/Stage/L3Anim"})
        EXPECT_TRUE(Self(on)) << on;
    // The controls and the on-foot camera are switched off as components, so their enabled state
    // is read and not the object's active flag.
    EXPECT_FALSE(Comp<Canvas>("/UI/FootControls").enabled());
    EXPECT_FALSE(Comp<Camera>("/OnFoot/Camera").enabled());
}

TEST_P(Opening, Level4PlacesTheRaceCarOfTheCarouselIndexAsItStands) {
    for (int chosen : {0, 1}) {
        // The index has to be set before the load, because the opening reads it in the start frame
        // to pick the car for the race marker.
        Garage::_index = chosen;
        Play(4);
        EXPECT_THAT(Infos(), IsEmpty());
        ExpectAt("/Vehicles/RaceCars/RaceCar" + std::to_string(chosen), "/Markers/RaceSP");
        for (const char* on :
             {"/Music/GarageAmbience", "/UI/Insts/GarageChoose", "/Vehicles/Display/Display0",
              "/Level4/L5Person", "/Cameras/GarageCam", "/UI/GarageUI", "/Level4/GarageDummyCar"})
            EXPECT_TRUE(Self(on)) << on;
        for (const char* off : {"/UI/Minimap", "/UI/DriveControls", "/UI/Insts/RaceDrive",
                                "/Driving/ChaseCam", "/Stage/L5DummyCar"})
            EXPECT_FALSE(Self(off)) << off;
    }
}

TEST_P(Opening, Level5HidesTheSkyForHalfAScaledSecond) {
    Play(5);
    EXPECT_THAT(Infos(), ElementsAre("L6"));
    EXPECT_TRUE(Self("/Music/GangBgm"));
    EXPECT_FALSE(Self("/UI/Minimap"));
    EXPECT_FALSE(Self("/OnFoot"));
    EXPECT_TRUE(Self("/Level5/L6Anim"));
    EXPECT_FALSE(Self("/Sky"));
    // Half a second is 25 frames, so the sky is still hidden after 24 and returns on the next.
    Frames(24);
    EXPECT_FALSE(Self("/Sky"));
    Frames(1);
    EXPECT_TRUE(Self("/Sky"));
}

TEST_P(Opening, Level2StoresItsKeyBeforeAnythingIsPlayed) {
    Play(2);
    EXPECT_THAT(Infos(), IsEmpty());
    EXPECT_EQ(PlayerPrefs::GetInt("levelLL2"), 1);
    for (const char* on :
         {"/Stage/RacingPeople", "/Stage/L3Anim", "/Stage/L3Bacha", "/Stage/L3CarTrigger",
          "/Stage/Police/Police1", "/Stage/DummyRaceCars/Dummy0", "/Stage/DummyRaceCars/Dummy1",
          "/Stage/DummyRaceCars/Dummy2"})
        EXPECT_TRUE(Self(on)) << on;
    EXPECT_FALSE(Self("/Stage/Police/Police0"));
    EXPECT_FALSE(Comp<Canvas>("/UI/FootControls").enabled());
    // The player is placed even though its parent is hidden, so the position is already right when
    // it is shown later.
    ExpectAt("/OnFoot/Man", "/Markers/ThirdpersonPosL4");
    EXPECT_FALSE(Self("/OnFoot"));
}

TEST_P(Opening, ANumberWithoutARootIsNamedAndStagesNothing) {
    Play(7);
    // The size is asserted first because the next line reads element 0, which would not exist if
    // nothing had been logged.
    ASSERT_THAT(Errors(), ::testing::SizeIs(1));
    EXPECT_THAT(Errors()[0], ::testing::HasSubstr("LevelsTT.LevelNo 7 names no level root"));
    EXPECT_FALSE(Self("/UI/Loading"));
    for (int root = 0; root < 7; ++root)
        EXPECT_FALSE(Self("/Level" + std::to_string(root)));
    // The director is published and its per-frame handler runs.
    EXPECT_EQ(Comp<Text>("/UI/HudBar/Coins").text, "0");
}

// The start order holds by type, not by where the scene lists the objects: the HUD holder
// publishes itself before the director stages, the director before the volume slider starts.
TEST_P(Opening, StartOrderHoldsWhateverOrderTheSceneListsItsObjectsIn) {
    std::ifstream file(SceneManager::ContentRoot() / "scenes" / "FarmerGamePlay.json");
    Json scene = Json::parse(file, nullptr, true, /*ignore_comments=*/true);
    auto& objects = scene["objects"];
    std::reverse(objects.begin(), objects.end());
    // The volume slider out of its panel, so it starts in the same frame as the others.
    Json slider = {{"name", "LooseVolume"},
                   {"components",
                    {{{"type", "Slider"}, {"value", 1}},
                     {{"type", "VolumeSaveController"},
                      {"Volumeslider", "/LooseVolume"},
                      {"Volumetextui", "/UI/PausePanel/Sound/VolumeText"}}}}};
    // Inserting after the reversal puts the slider at the very front of the list, although it has
    // to start after the director.
    objects.insert(objects.begin(), slider);
    PlayerPrefs::SetFloat("Sound_", 0.5f);
    // This test loads edited text without going through Play, so it sets the level number itself,
    // and the single frame below is the start-up pass.
    LevelsTT::LevelNo = 6;
    ASSERT_THAT(world_.LoadSceneText(scene.dump(), "FarmerGamePlay", 5), IsEmpty());
    Frames(1);
    EXPECT_THAT(Errors(), IsEmpty());
    EXPECT_TRUE(Self("/UI/L1Fade"));
    EXPECT_TRUE(Self("/UI/PausePanel/Sound/SoundOn"));
}

// The generator names the cases Frozen and Normal, so a failure shows its start scale in place of
// a bare index.
INSTANTIATE_TEST_SUITE_P(StartScales, Opening, ::testing::Values(0.0f, 1.0f),
                         [](const auto& info) { return info.param == 0 ? "Frozen" : "Normal"; });

} // namespace
} // namespace gameplay_test
