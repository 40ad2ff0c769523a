#pragma once

#include "Scripts/GameManager.h"
#include "Scripts/PlayerControl.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/testing/World.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace parking_test {

using Json = nlohmann::json;
using engine::Vector3;

enum class Facing { Right, Left, Up, Down };

// One car of a test lot: its name, where it stands (x, z) and which way its own forward points.
struct CarSpec {
    std::string name;
    float x = 0, z = 0;
    Facing facing = Facing::Up;
};

inline Json CarNode(const CarSpec& car) {
    const bool horizontal = car.facing == Facing::Right || car.facing == Facing::Left;
    const float yaw = car.facing == Facing::Right  ? 90.0f
                      : car.facing == Facing::Left ? 270.0f
                      : car.facing == Facing::Up   ? 0.0f
                                                   : 180.0f;
    return {
        {"name", car.name},
        {"tag", "Player"},
        {"transform", {{"position", {car.x, 0, car.z}}, {"rotation", {{"euler", {0, yaw, 0}}}}}},
        {"components",
         Json::array({{{"type", "BoxCollider"}, {"size", {0.8, 0.5, 1.2}}},
                      {{"type", "Rigidbody"}, {"isKinematic", true}},
                      {{"type", "AudioSource"}, {"playOnAwake", false}, {"clip", "Engine"}},
                      {{"type", "PlayerControl"},
                       {"Horizontal", horizontal},
                       {"right", car.facing == Facing::Right},
                       {"up", car.facing == Facing::Up}},
                      {{"type", "PathFollower"},
                       {"enabled", false},
                       {"speed", 10},
                       {"path", {"/Way/A", "/Way/B"}}}})}};
}

inline Json Box(const std::string& name, float x, float z, const std::string& tag = "Untagged",
                Json components = Json::array()) {
    Json collider = {{"type", "BoxCollider"}, {"size", {1, 1, 1}}};
    components.insert(components.begin(), collider);
    return {{"name", name},
            {"tag", tag},
            {"transform", {{"position", {x, 0, z}}}},
            {"components", components}};
}

// A lot seen from above by an orthographic camera, 12 units half-height, in portrait: screen x
// is world x, screen y is world z. The manager is there but disabled (no level, no adverts);
// the fixture publishes it for the cars' crash shake and tutorial panel.
class ParkingTest : public ::testing::Test {
protected:
    ParkingTest() { engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait); }

    void Build(const std::vector<CarSpec>& cars, Json extra = Json::array()) {
        Json objects = Json::array(
            {{{"name", "Cam"},
              {"tag", "MainCamera"},
              {"transform", {{"position", {0, 20, 0}}, {"rotation", {{"euler", {90, 0, 0}}}}}},
              {"components",
               Json::array({{{"type", "Camera"}, {"orthographic", true}, {"orthographicSize", 12}},
                            {{"type", "Animator"}, {"enabled", false}}})}},
             {{"name", "AudioManager2"},
              {"components",
               Json::array(
                   {{{"type", "AudioSource"}, {"playOnAwake", false}, {"clip", "Crash"}}})}},
             {{"name", "Tutorial"}},
             {{"name", "GM"},
              {"components", Json::array({{{"type", "GameManager"},
                                           {"enabled", false},
                                           {"Cam", "/Cam"},
                                           {"startTutorialPanel", "/Tutorial"}}})}},
             {{"name", "Way"},
              {"children",
               Json::array({{{"name", "A"}, {"transform", {{"position", {8, 0, 0}}}}},
                            {{"name", "B"}, {"transform", {{"position", {8, 0, 10}}}}}})}}});
        for (const CarSpec& car : cars)
            objects.push_back(CarNode(car));
        for (auto& e : extra)
            objects.push_back(e);
        Json assets = Json::array({{{"type", "AudioClip"}, {"name", "Engine"}},
                                   {{"type", "AudioClip"}, {"name", "Crash"}}});
        auto diagnostics =
            world_.LoadSceneText(Json{{"assets", assets}, {"objects", objects}}.dump(), "Lot");
        ASSERT_TRUE(diagnostics.empty()) << diagnostics.front();
        GameManager::instance = &world_.Get<GameManager>("/GM");
        world_.StepFrames(1); // start-up handlers
    }

    PlayerControl& Car(const std::string& name) { return world_.Get<PlayerControl>("/" + name); }
    engine::Animator& Shake() { return world_.Get<engine::Animator>("/Cam"); }

    // The pixel where the main camera sees a world point.
    static Vector3 ScreenOf(Vector3 world) {
        Vector3 p = engine::Camera::main()->WorldToScreenPoint(world);
        return {p.x, p.y, 0};
    }

    // One finger from `from` (pixels) by `delta`, in eight steps, a frame each, then lifted.
    void Drag(Vector3 from, Vector3 delta) {
        engine::Input::QueueDrag(0, from, from + delta, 8);
        while (engine::Input::HasQueuedChanges())
            world_.StepFrames(1);
    }
    // A drag of 240 pixels that begins on the object.
    void SwipeOn(const std::string& path, Vector3 direction) {
        Drag(ScreenOf(world_.Get(path).transform().position()), direction * 240.0f);
    }

    engine::testing::World world_;
};

inline const Vector3 kLeft{-1, 0, 0}, kRight{1, 0, 0}, kUp{0, 1, 0}, kDown{0, -1, 0};

} // namespace parking_test
