// The shipped parking-jam levels played through from touches alone.

#include "AdCalls.h"
#include "Scripts/GameManager.h"
#include "Scripts/PlayerControl.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/testing/World.h"
#include "platform/transition/ScreenTransition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vector3;

class ParkingLevels : public ::testing::TestWithParam<int> {
protected:
    ParkingLevels() { parking_test::ListenToNoAdvert(); }

    void Enter(int level) {
        engine::PlayerPrefs::SetInt("Level", level);
        auto diagnostics = world_.LoadSceneText(R"({"objects": [
            {"name": "Ads", "components": [{"type": "AdmobAdManager", "ShowTestAds": true}]},
            {"name": "Switches", "components": [{"type": "FirebaseRemoteConfigManager"}]}
        ]})");
        ASSERT_TRUE(diagnostics.empty()) << diagnostics.front();
        ASSERT_TRUE(world_.LoadScene("Mode2TrafficJam"));
        world_.StepFrames(1);
    }

    // The pixel direction of a swipe that drives the car out along its axis, if no car or
    // obstacle stands between it and the lot's border that way.
    static std::optional<Vector3> WayOut(const GameObject& car) {
        const Vector3 forward = car.transform().forward();
        for (float sense : {1.0f, -1.0f}) {
            engine::RaycastHit hit;
            const Vector3 axis = forward * sense;
            if (engine::Physics::Raycast(car.transform().position(), axis, hit, 30) &&
                (hit.gameObject().CompareTag("Player") || hit.gameObject().CompareTag("Obstacle")))
                continue;
            // Seen from above: world x is the screen's x, world z its y.
            return std::abs(axis.x) > std::abs(axis.z) ? Vector3{axis.x > 0 ? 1.0f : -1.0f, 0, 0}
                                                       : Vector3{0, axis.z > 0 ? 1.0f : -1.0f, 0};
        }
        return std::nullopt;
    }

    // Swipes out, one at a time, a car that has a free way; false when none has.
    bool SwipeOneCarOut() {
        for (GameObject* car : GameObject::FindGameObjectsWithTag("Player")) {
            auto way = WayOut(*car);
            if (!way)
                continue;
            const std::string path = car->Path();
            Vector3 at = engine::Camera::main()->WorldToScreenPoint(car->transform().position());
            at.z = 0;
            engine::Input::QueueDrag(0, at, at + *way * 240.0f, 8);
            return world_.RunUntil([&] { return !world_.Find(path); }, 1000);
        }
        return false;
    }

    engine::testing::World world_;
};

TEST_P(ParkingLevels, LevelIsWonFromTouchesAlone) {
    const int level = GetParam();
    Enter(level);
    auto& manager = world_.Get<GameManager>("/GameManager");
    const int cars = manager.TotalCars;
    ASSERT_GE(cars, 4);
    for (int moved = 0; moved < cars && manager.TotalCars > 0; ++moved)
        ASSERT_TRUE(SwipeOneCarOut()) << "stuck with " << manager.TotalCars << " cars left";
    world_.StepFrames(2);
    EXPECT_TRUE(manager.isActive);
    EXPECT_TRUE(world_.Get("/Canvas/WinUI").activeSelf());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Level"), level + 1);
    // Every car left through a border, the barrier and the gate.
    EXPECT_GE(world_.CountLogged("WHAT!!!!!!!!!!!"), cars);
    EXPECT_FALSE(world_.Get<engine::Animator>("/Lot/Barrier").GetBool("Open"));
    EXPECT_EQ(world_.Get<engine::ScreenTransition>("/Canvas/Transition").timesStartedIn(), cars);
    EXPECT_TRUE(world_.Messages(engine::LogLevel::Error).empty())
        << world_.Messages(engine::LogLevel::Error).front();
}

INSTANTIATE_TEST_SUITE_P(Shipped, ParkingLevels, ::testing::Range(0, 5),
                         [](const auto& info) { return "Level" + std::to_string(info.param + 1); });

} // namespace
