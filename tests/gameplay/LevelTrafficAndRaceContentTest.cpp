// The traffic, race and chase content of the shipped gameplay scene.

#include "GameplayFixture.h"

#include "Script/CarSpawner.h"
#include "Script/Timer.h"
#include "platform/vehicle/AICarController.h"
#include "platform/vehicle/AIWaypointsContainer.h"

#include <gmock/gmock.h>

namespace gameplay_test {
namespace {

using namespace engine;
using ::testing::IsEmpty;

// Samples the traffic once a second for 30 seconds. The count must be five at every sample, so a
// car that is removed has to be replaced before the next one.
TEST_F(GameplayTest, TheTruckDriveKeepsFiveTrafficCarsOnItsRoutesInsideTheRadius) {
    Play(1);
    const Vector3 spawner = Get("/Level1/Traffic/Spawner").transform().position();
    for (int second = 0; second < 30; ++second) {
        Advance(1);
        auto cars = GameObject::FindGameObjectsWithTag("Car");
        ASSERT_EQ(cars.size(), 5u) << "at " << second << " s";
        for (GameObject* car : cars) {
            // The radius is inclusive: a car exactly 70 units from the spawner still passes.
            EXPECT_LE(Vector3::Distance(car->transform().position(), spawner), 70) << car->Path();
            auto* ai = car->GetComponent<AICarController>();
            ASSERT_NE(ai, nullptr);
            EXPECT_EQ(ai->waypointsContainer->transform().parent(),
                      &Get("/Level1/Traffic").transform());
        }
    }
    EXPECT_EQ(world_.CountLogged("Cars or Waypoints are not assigned!"), 0);
    EXPECT_EQ(Comp<CarSpawner>("/Level1/Traffic/Spawner").CurrentCarCount(), 5);
    EXPECT_THAT(Errors(), IsEmpty());
}

// Nothing here drives the player's car, so the opponents cross the line without it and the failed
// panel is the expected end.
TEST_F(GameplayTest, TheRaceOpponentsDriveTheRaceRouteAcrossTheLine) {
    Play(4);
    // Straight to the start: the opponents are released when the start countdown ends.
    director().L4ACounterOff();
    ASSERT_TRUE(Active("/Stage/AIRaceCars/AI0"));
    // At 20 ms a frame, 50 frames make a second, so 50 * 30 allows thirty seconds for the line to
    // be logged.
    ASSERT_TRUE(world_.RunUntil([&] { return world_.Logged("Aya"); }, 50 * 30));
    Advance(13);
    EXPECT_TRUE(Self("/UI/FailedPanel"));
    EXPECT_FALSE(Self("/UI/CompletePanel"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LevelSave"), 9);
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(GameplayTest, ThePoliceChaseEndsOnTheLevelCompletePanel) {
    Play(2);
    Get("/Stage/L5Anim").SetActive(true); // the police race's start cut-scene
    ASSERT_TRUE(world_.RunUntil([&] { return Active("/UI/L5Timer"); }, 50 * 20));
    // All three police cars, from two different parents, must share one chase route by the time
    // the timer is shown.
    for (const char* police : {"/Stage/Police/Police0", "/Stage/Police/Police1", "/Level2/Police2"})
        EXPECT_EQ(Comp<AICarController>(police).waypointsContainer.get(),
                  &Comp<AIWaypointsContainer>("/Level2/ChaseRouteA"));
    ASSERT_TRUE(world_.RunUntil([&] { return world_.Logged("Comp"); }, 50 * 40));
    // The car's tag is read as soon as the line is logged, before the seven seconds that bring up
    // the panel.
    EXPECT_EQ(Get("/Vehicles/RaceCars/L5Car0").tag(), "Car");
    Advance(7);
    EXPECT_TRUE(Self("/UI/CompletePanel"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("levelLL2"), 1);
    EXPECT_THAT(Errors(), IsEmpty());
}

} // namespace
} // namespace gameplay_test
