#pragma once

#include "../core/CoreTestSupport.h"

#include "Script/LevelsTT.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/testing/World.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace player_test {

// Observable state by name: "<path>" = on/off for objects, other names for values.
using Snapshot = std::map<std::string, std::string>;

// "name=value" for every entry of `after` that differs from `before`.
inline std::vector<std::string> Diff(const Snapshot& before, const Snapshot& after) {
    std::vector<std::string> out;
    for (const auto& [name, value] : after) {
        auto it = before.find(name);
        if (it == before.end() || it->second != value)
            out.push_back(name + "=" + value);
    }
    return out;
}

inline std::string Number(float f) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(f));
    return text;
}

inline std::string Pose(const engine::Transform& t) {
    const engine::Vector3 p = t.position();
    const engine::Vector3 e = t.eulerAngles();
    auto r = [](float f) { return Number(std::round(f * 1000.0f) / 1000.0f + 0.0f); };
    return r(p.x) + "," + r(p.y) + "," + r(p.z) + " @" + r(e.y);
}

// The gameplay scene's holders with just what the player scripts reach: the HUD holder with its
// minimap, gang HUD pieces and on-foot player objects, and a director that stages nothing (level
// number 7) but publishes its panels and on-foot controls canvas. `objects` adds the test's own.
inline std::string HolderScene(const std::string& objects) {
    return R"({"assets": [{"type": "AudioClip", "name": "Beep"}], "objects": [
      {"name": "HUD", "components": [{"type": "Hit", "minimapp": "/UI/Minimap",
        "gunarrow": "/UI/GunArrow", "healthbar": "/UI/HealthBar",
        "thirdperson": ["/OnFoot", "/OnFoot/Man", "/Marks/GangPos"]}]},
      {"name": "Director", "components": [{"type": "EventsManager",
        "Levels": ["/Level", "/Level", "/Level", "/Level", "/Level", "/Level", "/Level",
                   "/Level"],
        "panels": ["/UI/Pause", "/UI/Complete"], "loading": "/UI/Loading",
        "TotalCoins": "/UI/Coins", "thirdpersonCanvas": "/UI/FootControls"}]},
      {"name": "Level"},
      {"name": "UI", "children": [
        {"name": "Minimap"}, {"name": "GunArrow", "active": false},
        {"name": "HealthBar", "active": false}, {"name": "Pause", "active": false},
        {"name": "Complete", "active": false}, {"name": "Loading"},
        {"name": "Coins", "components": [{"type": "Text"}]},
        {"name": "FootControls", "components": [{"type": "Canvas", "enabled": false}]}]},
      {"name": "Marks", "children": [
        {"name": "GangPos", "transform": {"position": [5, 0, 5], "rotation": {"euler": [0, 90, 0]}}},
        {"name": "FieldPos", "transform": {"position": [50, 0, 50], "rotation": {"euler": [0, 45, 0]}}},
        {"name": "RaceStart", "transform": {"position": [30, 0, -30], "rotation": {"euler": [0, 180, 0]}}},
        {"name": "Away", "transform": {"position": [0, 0, -500]}}]}
    )" + objects +
           "]}";
}

// A world whose content folder holds the test's scene as build index 0, so that reloading the
// active scene builds it again.
class PlayerTest : public ::testing::Test {
protected:
    explicit PlayerTest(double frameSeconds = 0.05) : world(Frames(frameSeconds)) {}

    void Load(const std::string& sceneText) {
        content.Scene("Story", sceneText);
        content.Build({"Story"});
        LevelsTT::LevelNo = 7;
        ASSERT_TRUE(world.LoadScene(0)) << ::testing::PrintToString(world.Messages());
        world.StepFrames(1);
        ASSERT_TRUE(Errors().empty()) << Errors().front();
        world.ClearLog();
    }

    [[nodiscard]] std::vector<std::string> Errors() const {
        return world.Messages(engine::LogLevel::Error);
    }
    [[nodiscard]] std::string On(const std::string& path) const {
        return world.Get(path).activeSelf() ? "on" : "off";
    }
    [[nodiscard]] static int SceneHandle() { return engine::SceneManager::GetActiveScene().handle; }
    // Frames until the scaled clock has run `seconds` since `fromUs`; with `justBefore`, stops
    // one frame short of it.
    void RunTo(std::int64_t fromUs, double seconds, bool justBefore = false) {
        const std::int64_t target = fromUs + engine::SecondsToUs(seconds);
        auto frameUs = [] {
            return static_cast<std::int64_t>(engine::Time::timeScale * 1e6 * frameSeconds_);
        };
        while (engine::Time::ClockUs() + (justBefore ? frameUs() : 0) < target)
            world.StepFrames(1);
    }

    engine::core_test::TempContent content;
    engine::testing::World world;

private:
    static engine::testing::World::Options Frames(double seconds) {
        frameSeconds_ = seconds;
        engine::testing::World::Options o;
        o.frameSeconds = seconds;
        return o;
    }
    static inline double frameSeconds_ = 0.05;
};

} // namespace player_test
