/*
 * Drives the director's hand-overs between level stages and checks what each one leaves in the
 * scene: which objects are active, where vehicles stand, how the chase camera is set and which
 * keys are stored. Some tests call a director method and look at once, without a frame in between.
 * Others press a button or let time pass, so that cut-scenes and countdowns follow one another by
 * themselves.
 */
#include "GameplayFixture.h"

#include "Script/Garage.h"

#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/ChaseCamera.h"

#include <gmock/gmock.h>

using namespace engine;

namespace gameplay_test {
namespace {

class Transition : public GameplayTest {};

TEST_F(Transition, L1FinishStagesTheTruckBehindThePanelWithTheKeyStoredFirst) {
    Play(6);
    // The panel's payment sees the key already stored.
    director().L1Finish();
    EXPECT_EQ(PlayerPrefs::GetInt("levelLL6"), 1);
    EXPECT_TRUE(Self("/UI/CompletePanel"));
    // Exactly 500 means the panel was activated once during the call, since each activation pays
    // that amount.
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), 500);
    EXPECT_EQ(InterstitialRequests(), 1);
    for (const char* on : {"/Stage/FieldTractors", "/Vehicles/Truck", "/Stage/L2CP",
                           "/Driving/ChaseCam", "/UI/Minimap"})
        EXPECT_TRUE(Self(on)) << on;
    EXPECT_EQ(Comp<ChaseCamera>("/Driving/ChaseCam").distance, 7.2f);
}

TEST_F(Transition, L2FinishFreesTheTruckBeforeHidingIt) {
    Play(1);
    // The truck starts with a drag far above the 0.01 of a released vehicle, so the reset shows
    // even though the truck ends up hidden.
    Comp<Rigidbody>("/Vehicles/Truck").drag = 500;
    director().L2Finish();
    EXPECT_EQ(PlayerPrefs::GetInt("levelLL1"), 1);
    EXPECT_FALSE(Self("/Vehicles/Truck"));
    EXPECT_FALSE(Self("/UI/Minimap"));
    EXPECT_EQ(Comp<Rigidbody>("/Vehicles/Truck").drag, 0.01f);
    EXPECT_FALSE(Comp<Rigidbody>("/Vehicles/Truck").isKinematic);
    ExpectAt("/Level0/FieldVehicle", "/Level0/FieldStart");
    EXPECT_TRUE(Self("/UI/CompletePanel"));
}

TEST_F(Transition, GarageSelectShowsTheChosenDisplayCarOnly) {
    Play(4);
    // With index 1 the test fails if the first car is shown regardless of the choice.
    Garage::_index = 1;
    director().GarageSelect();
    EXPECT_FALSE(Self("/Vehicles/Display/Display0"));
    EXPECT_TRUE(Self("/Vehicles/Display/Display1"));
    EXPECT_FALSE(Self("/Cameras/GarageCam"));
    EXPECT_FALSE(Self("/UI/GarageUI"));
    EXPECT_TRUE(Self("/Level4/L4Anim"));
}

TEST_F(Transition, TheRaceChainRunsFromTheGarageToTheReleasedCar) {
    Play(4);
    Comp<Button>("/UI/GarageUI/Select").Click();
    Advance(5); // the cut-scene to the start line
    ExpectAt("/Vehicles/RaceCars/L4RaceCar0", "/Markers/BmwCarPosL4");
    EXPECT_TRUE(Self("/UI/L4Counter"));
    EXPECT_TRUE(Self("/UI/Insts/RaceDrive"));
    EXPECT_FALSE(Self("/Vehicles/BmwCarPlayer"));
    auto& cam = Comp<ChaseCamera>("/Driving/ChaseCam");
    EXPECT_EQ(cam.distance, 5.8f);
    EXPECT_EQ(cam.pitch, 18.0f);
    Advance(3.1); // the start countdown
    EXPECT_FALSE(Self("/UI/L4Counter"));
    EXPECT_TRUE(Self("/Stage/L4CP"));
    EXPECT_TRUE(Self("/UI/RacingArrow"));
    EXPECT_TRUE(Self("/Stage/AIRaceCars/AI0"));
    EXPECT_FALSE(Self("/Stage/DummyRaceCars/Dummy0"));
    EXPECT_THAT(Errors(), ::testing::IsEmpty());
}

TEST_F(Transition, L4ACounterOffReleasesTheCarAtExactly110) {
    Play(4);
    // Speed is cleared first, so the 110 can only come from the call.
    Comp<CarController>("/Vehicles/BmwCar").speed = 0;
    director().L4ACounterOff();
    EXPECT_EQ(Comp<Rigidbody>("/Vehicles/BmwCar").drag, 0.01f);
    EXPECT_EQ(Comp<CarController>("/Vehicles/BmwCar").speed, 110.0f);
}

TEST_F(Transition, L6TimeLineLeavesTheCarsFirstChildInactiveEitherWay) {
    // Both starting states are tried, each in a freshly played level, so code that merely toggled
    // the child would fail for one of them.
    for (bool childBefore : {false, true}) {
        Play(5);
        Get("/Vehicles/BmwCar/Driver").SetActive(childBefore);
        director().L6TimeLine();
        EXPECT_FALSE(Self("/Vehicles/BmwCar/Driver"));
        EXPECT_TRUE(Self("/Vehicles/BmwCar"));
        ExpectAt("/Vehicles/BmwCar", "/Markers/BmwCarPosL3");
        EXPECT_TRUE(Self("/Level5/Mafia"));
        EXPECT_EQ(Comp<ChaseCamera>("/Driving/ChaseCam").distance, 5.5f);
    }
}

TEST_F(Transition, TheGangLevelsCutScenesHandOverToTheDriveToTheFight) {
    Play(5);
    Advance(5.05);
    EXPECT_FALSE(Self("/Level5/L6Anim"));
    EXPECT_TRUE(Self("/Level5/FildFinish"));
    Advance(4.05);
    EXPECT_FALSE(Self("/Level5/FildFinish"));
    EXPECT_TRUE(Self("/Stage/L6CP"));
    EXPECT_TRUE(Self("/UI/Insts/GangDrive"));
    EXPECT_THAT(Errors(), ::testing::IsEmpty());
}

TEST_F(Transition, InstDelaySlowsTimeForOneScaledSecondAndAFifth) {
    Play(2);
    director().ChrANims();
    EXPECT_TRUE(Comp<Animator>("/Stage/Crowd/Man3a").GetBool("Run"));
    director().L5Animoff();
    // At normal speed 150 frames of 20 ms are 3 s; the timer and the slow motion have both begun
    // by the last of them.
    Frames(149);
    EXPECT_FALSE(Self("/UI/L5Timer"));
    Frames(1);
    EXPECT_TRUE(Self("/UI/L5Inst"));
    EXPECT_TRUE(Self("/UI/L5Timer"));
    EXPECT_EQ(Time::timeScale, 0.5f);
    Frames(119); // 1.2 scaled seconds are 2.4 s of frames at half speed
    EXPECT_EQ(Time::timeScale, 0.5f);
    Frames(1);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(Self("/Stage/Crowd/Man1b"));
    EXPECT_FALSE(Self("/Stage/Crowd/Man4a"));
}

TEST_F(Transition, AMissingReferenceEndsTheOperationAndKeepsTheStepsDone) {
    Play(4);
    // The null reference stops GarageSelect in the middle: the garage camera is already off, while
    // the garage UI stays and the cut-scene does not start. The click itself returns normally, and
    // the failure appears as one logged error.
    director().garageui = nullptr;
    Comp<Button>("/UI/GarageUI/Select").Click();
    ASSERT_THAT(Errors(), ::testing::SizeIs(1));
    EXPECT_THAT(Errors()[0], ::testing::HasSubstr("GarageSelect"));
    EXPECT_FALSE(Self("/Cameras/GarageCam"));
    EXPECT_TRUE(Self("/UI/GarageUI"));
    EXPECT_FALSE(Self("/Level4/L4Anim"));
}

} // namespace
} // namespace gameplay_test
