/*
 * Checks how a car's speed, throttle and engine state act on its rigid body, which car counts as
 * the active player vehicle, and how the chase camera places itself from that car. The fixture
 * loads one scene per test: car A starts active, B starts inactive and Npc is not player
 * controlled. The tests change components directly and then step the world, since speeds and the
 * camera are brought up to date during frames.
 */
#include "platform/vehicle/CarController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/testing/World.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/PlayerVehicle.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// Two player cars and a camera that chases the active one.
constexpr const char* kScene = R"({"objects": [
  {"name": "A", "components": [{"type": "Rigidbody"}, {"type": "CarController"}]},
  {"name": "B", "active": false, "transform": {"position": [50, 0, 0]},
   "components": [{"type": "Rigidbody"}, {"type": "CarController"}]},
  {"name": "Npc", "components": [{"type": "CarController", "playerControlled": false}]},
  {"name": "Cam", "components": [{"type": "ChaseCamera", "distance": 5, "height": 2, "pitch": 15}]}
]})";

class CarControllerTest : public ::testing::Test {
protected:
    // An EXPECT is used because gtest's ASSERT macros return from the function and cannot stand in
    // a constructor.
    CarControllerTest() { EXPECT_TRUE(world_.LoadSceneText(kScene).empty()); }
    CarController& Car(const std::string& path) { return world_.Get<CarController>(path); }

    engine::testing::World world_;
};

// The speed field is in km/h and the body's velocity in m/s: 110 / 3.6 is about 30.56 along z.
// After a step the field holds what the body really does, so heavy drag brings it down too.
TEST_F(CarControllerTest, ASetSpeedIsHandedToTheBodyAndReadBackAfterDamping) {
    world_.StepFrames(1);
    auto& car = Car("/A");
    auto& body = world_.Get<Rigidbody>("/A");
    car.speed = 110.0f;
    world_.StepFrames(1);
    EXPECT_NEAR(body.velocity.z, 110.0f / 3.6f, 1e-3f);
    EXPECT_NEAR(car.speed, 110.0f, 1e-3f);
    body.drag = 500;
    world_.StepFrames(10);
    EXPECT_LT(car.speed, 1.0f); // a brake holds it, whatever was set before
}

// KillEngine also clears the throttle, so the test sets it again to show that input alone adds no
// speed while the engine is off. Once maxspeed is 30, five seconds are enough for the speed to
// settle there.
TEST_F(CarControllerTest, ThrottleDrivesOnlyWithTheEngineRunning) {
    auto& car = Car("/A");
    car.throttleInput = 1.0f;
    world_.Advance(1.0);
    EXPECT_GT(car.speed, 20.0f);
    const float before = car.speed;
    car.KillEngine();
    EXPECT_EQ(car.throttleInput, 0.0f);
    car.throttleInput = 1.0f;
    world_.Advance(1.0);
    EXPECT_LE(car.speed, before);
    car.StartEngine();
    world_.Advance(1.0);
    EXPECT_GT(car.speed, before);
    car.maxspeed = 30.0f;
    world_.Advance(5.0);
    EXPECT_NEAR(car.speed, 30.0f, 1e-3f);
}

// Activating B makes it current at once, with no step between. Disabling it hands the role back to
// A, and with A destroyed no candidate is left, so both lookups come back empty.
TEST_F(CarControllerTest, TheActivePlayerVehicleIsTheLastEnabledAndFallsBack) {
    world_.StepFrames(1);
    EXPECT_EQ(PlayerVehicle::Get().get(), &Car("/A")); // Npc is not the player's
    world_.Get("/B").SetActive(true);
    EXPECT_EQ(PlayerVehicle::Get().get(), &Car("/B"));
    EXPECT_EQ(PlayerVehicle::Body(), &world_.Get<Rigidbody>("/B"));
    Car("/B").SetEnabled(false);
    EXPECT_EQ(PlayerVehicle::Get().get(), &Car("/A"));
    // The frame stepped after Destroy lets the removal take effect before the lookup.
    Destroy(world_.Get("/A"));
    world_.StepFrames(1);
    EXPECT_FALSE(PlayerVehicle::Get());
    EXPECT_EQ(PlayerVehicle::Body(), nullptr);
}

// With the car at (10, 0, 10) facing +x, 5 behind gives x = 10 - 5 = 5 and the height gives y = 2,
// while z stays 10. The camera takes its yaw from the car and its pitch from its own setting.
TEST_F(CarControllerTest, TheChaseCameraFollowsBehindAndAboveTheActiveCar) {
    auto& car = world_.Get("/A").transform();
    car.SetPosition({10, 0, 10});
    car.SetEulerAngles({0, 90, 0}); // facing +x
    world_.StepFrames(1);
    const auto& cam = world_.Get("/Cam").transform();
    EXPECT_NEAR(cam.position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(cam.position().y, 2.0f, 1e-4f);
    EXPECT_NEAR(cam.position().z, 10.0f, 1e-4f);
    EXPECT_NEAR(cam.eulerAngles().x, 15.0f, 1e-3f);
    EXPECT_NEAR(cam.eulerAngles().y, 90.0f, 1e-3f);
    // No player car: the camera stays where it was.
    Car("/A").SetEnabled(false);
    car.SetPosition({100, 0, 100});
    world_.StepFrames(1);
    EXPECT_NEAR(cam.position().x, 5.0f, 1e-4f);
}

// The repeated first step covers a frame in which nothing changed, and the last returns to earlier
// values, so a camera that reuses a stale offset or rotation would show.
TEST_F(CarControllerTest, TheChaseCameraFollowsEachTurnAndEachChangeOfItsSettings) {
    auto& car = world_.Get("/A").transform();
    auto& chase = world_.Get<ChaseCamera>("/Cam");
    const auto& cam = world_.Get("/Cam").transform();
    struct Step {
        float yaw, distance, pitch;
    };
    // A heading held, a turn, each setting alone, and back to the first.
    for (const Step& s : {Step{90, 5, 15}, Step{90, 5, 15}, Step{200, 5, 15}, Step{200, 8, 15},
                          Step{200, 8, 30}, Step{90, 5, 15}}) {
        car.SetEulerAngles({0, s.yaw, 0});
        chase.distance = s.distance;
        chase.pitch = s.pitch;
        world_.StepFrames(1);
        // The yaw is read back because the trip through a quaternion may alter its last bits, and
        // the position below is compared exactly. The factor 2 is the scene's camera height.
        const float yaw = car.eulerAngles().y;
        const Vector3 expected = car.position() +
                                 Quaternion::Euler(0, yaw, 0) * Vector3{0, 0, -s.distance} +
                                 Vector3::up() * 2.0f;
        EXPECT_EQ(cam.position(), expected) << s.yaw << " " << s.distance << " " << s.pitch;
        EXPECT_NEAR(Quaternion::Angle(cam.rotation(), Quaternion::Euler(s.pitch, yaw, 0)), 0.0f,
                    1e-2f);
    }
}

} // namespace
