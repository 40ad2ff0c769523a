/*
 * Drives one AI car through a small scene, frame by frame, and checks where it ends up and which
 * waypoint it is heading for. The fixture loads the scene for each test, and the tests then change
 * the controller's public fields or the body's drag directly. Positions are checked with wide
 * margins because the car is steered by simulation, while waypoint indices are compared exactly.
 */
#include "platform/vehicle/AICarController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/testing/World.h"
#include "platform/vehicle/AIWaypointsContainer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine;
using ::testing::IsEmpty;

// A square route of four corners 40 units apart, a two-point route, and a car at the origin.
const char* kRoutes = R"({"objects": [
    {"name": "Square", "components": [{"type": "AIWaypointsContainer"}], "children": [
        {"name": "A", "transform": {"position": [0, 0, 40]}},
        {"name": "B", "transform": {"position": [40, 0, 40]}},
        {"name": "C", "transform": {"position": [40, 0, 0]}},
        {"name": "D", "transform": {"position": [0, 0, 0]}}]},
    {"name": "Pair", "components": [{"type": "AIWaypointsContainer"}], "children": [
        {"name": "P", "transform": {"position": [-50, 0, 0]}},
        {"name": "Q", "transform": {"position": [-50, 0, 50]}}]},
    {"name": "Target", "transform": {"position": [0, 0, -30]}},
    {"name": "Car", "components": [
        {"type": "Rigidbody"},
        {"type": "AICarController", "waypointsContainer": "/Square", "maxSpeed": 72,
         "acceleration": 20, "steerSpeed": 360}]}
]})";

class AICarControllerTest : public ::testing::Test {
protected:
    AICarControllerTest() { EXPECT_THAT(world.LoadSceneText(kRoutes), IsEmpty()); }
    AICarController& ai() { return world.Get<AICarController>("/Car"); }
    Vector3 carPosition() { return world.Get("/Car").transform().position(); }

    engine::testing::World world;
};

TEST_F(AICarControllerTest, DrivesTheRouteInOrderAndWrapsPastTheLastWaypoint) {
    std::vector<int> visited = {ai().currentWaypointIndex};
    // Only changes of index are recorded. Six entries cover one full lap and the step past the
    // wrap, and the frame limit ends the loop if the car gets stuck.
    for (int frame = 0; frame < 2000 && visited.size() < 6; ++frame) {
        world.StepFrames(1);
        if (ai().currentWaypointIndex != visited.back())
            visited.push_back(ai().currentWaypointIndex);
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 0, 1}));
    EXPECT_NEAR(ai().speed(), 72, 0.5);
}

TEST_F(AICarControllerTest, ANewRouteKeepsTheIndexReadModuloItsLength) {
    ai().currentWaypointIndex = 3;
    ai().waypointsContainer = &world.Get<AIWaypointsContainer>("/Pair");
    world.StepFrames(1);
    EXPECT_EQ(ai().currentWaypointIndex, 1); // 3 of a route of two is its second point
    world.StepFrames(400);
    // The car starts about 71 units from this point, the diagonal of 50 by 50, so being within 30
    // shows that it drove towards the new route.
    EXPECT_LT(Vector3::Distance(carPosition(), {-50, 0, 50}), 30);

    ai().waypointsContainer = nullptr; // no route: the car is left to coast
    Vector3 before = carPosition();
    // The heavy drag takes away the speed left from driving, so any real movement in the next
    // frames would have to come from the controller.
    world.Get<Rigidbody>("/Car").drag = 500;
    world.StepFrames(5);
    EXPECT_LT(Vector3::Distance(before, carPosition()), 1);
}

TEST_F(AICarControllerTest, ChasesItsTargetAndABrakedCarStaysSlow) {
    ai().navigationMode = AINavigationMode::ChaseTarget;
    ai().targetChase = &world.Get("/Target");
    world.StepFrames(100);
    // Both routes lie at z of 0 or more, so a clearly negative z points to the chase and not to
    // waypoint driving.
    EXPECT_LT(carPosition().z, -10);

    // The chase mode stays on, so the drag has to hold the car against a controller that is still
    // active.
    world.Get<Rigidbody>("/Car").drag = 500;
    world.StepFrames(20);
    EXPECT_LT(world.Get<Rigidbody>("/Car").velocity.magnitude(), 0.1);
}

} // namespace
