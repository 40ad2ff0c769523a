/*
 * Builds day-cycle scenes as JSON and runs them in a world whose frames last 1/64 s. A test
 * adjusts the fields of a CycleScene, and CycleTest::Load turns it into text, loads it, steps one
 * frame and records the clock. RunTo then measures its times from that record, so Load has to come
 * first. The table functions and scene constants describe the same values that the scene text
 * carries, which lets tests use them as expected results. Both cycle component types can be run
 * through the same fixture.
 */
#pragma once

#include "Shaderss/Ui_Fade.h"
#include "Weathers/SkyboxBlender.h"
#include "Weathers/Weather.h"
#include "Weathers/weather0.h"

#include "platform/audio/AudioSource.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/testing/World.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace weather_test {

using engine::Color;
using engine::Quaternion;
using nlohmann::json;

// 1/64 s: every phase time and every cross-fade fraction is exact.
inline constexpr double kFrame = 1.0 / 64.0;
// The same frame in whole microseconds: 1,000,000 / 64 = 15,625 with no remainder. It has to
// change together with kFrame.
inline constexpr std::int64_t kFrameUs = 15'625;

// CycleScene::Text creates the materials from this list but spells the names out again in
// freeMode, so a rename is needed in both places.
inline const char* const kSkies[] = {"SkyMorning", "SkyRain", "SkyAfterNoon", "SkyEvening",
                                     "SkyMidNight"};
inline const char* const kClips[] = {"ClipMorning", "ClipRain", "ClipAfterNoon", "ClipEvening",
                                     "ClipNight"};

// Per-phase table entries, distinct in every channel.
inline Color SkyColor(int i) {
    // Entry 2 is (0.25, 0.5, 0.75, 1). Steps of 1/8 are exact in a float, so the trip through JSON
    // does not change them.
    return {0.125f * i, 0.5f, 1.0f - 0.125f * i, 1.0f};
}
inline Color SunColor(int i) {
    // Entry 2 is (1, 0.5, 0.125, 0.5).
    return {1.0f, 0.25f + 0.125f * i, 0.0625f * i, 0.5f};
}
inline Quaternion SunRotation(int i) {
    // Entry 3 is Euler(70, 90, 0). Text writes the same angles with its own copy of this formula.
    return Quaternion::Euler(10.0f + 20.0f * i, 30.0f * i, 0.0f);
}
// This colour and the rotation below repeat the numbers Text writes for the sun, so each pair has
// to be kept equal.
inline const Color kSceneSunColor{0.9f, 0.8f, 0.7f, 1.0f};
inline const Quaternion kSceneSunRotation = Quaternion::Euler(45.0f, -30.0f, 0.0f);
inline constexpr float kSceneVolume = 0.5f;

// A scene carrying one day cycle: fade driver, blender, sun, the cycle with its first ambient
// source, two rain objects switched off.
struct CycleScene {
    // CycleTest::Settings can handle "Weather" and "weather0".
    std::string cycleType = "Weather";
    bool withFadeDriver = true;
    // Lists the fade driver after the cycle object instead of first; without a fade driver it has
    // no effect.
    bool fadeDriverLast = false;
    // Counts other than 5 give the cycle tables that are too short or too long, and 0 gives an
    // empty one.
    int skyboxColorCount = 5;
    int directionalColorCount = 5;
    int rotationCount = 5;
    // At most 5, because Text indexes kClips with it.
    int clipCount = 5;
    float transitionDuration = 2.0f;
    float blendDuration = 5.0f;

    [[nodiscard]] std::string Text() const {
        json assets = json::array();
        for (const char* sky : kSkies)
            assets.push_back({{"type", "Material"},
                              {"name", sky},
                              {"floats", {{"_Blend", 0.0}, {"_Rotation", 0.0}}}});
        assets.push_back({{"type", "Material"}, {"name", "Clouds"}, {"floats", {{"_Fade", 0.0}}}});
        assets.push_back({{"type", "AudioClip"}, {"name", "ClipScene"}});
        for (const char* clip : kClips)
            assets.push_back({{"type", "AudioClip"}, {"name", clip}});

        // One builder serves both colour tables; the entry function passed in supplies each row.
        auto colors = [](int n, Color (*entry)(int)) {
            json a = json::array();
            for (int i = 0; i < n; ++i) {
                Color c = entry(i);
                a.push_back(json::array({c.r, c.g, c.b, c.a}));
            }
            return a;
        };
        json rotations = json::array();
        for (int i = 0; i < rotationCount; ++i)
            rotations.push_back({{"euler", json::array({10.0f + 20.0f * i, 30.0f * i, 0.0f})}});
        json clips = json::array();
        for (int i = 0; i < clipCount; ++i)
            clips.push_back(kClips[i]);

        // Assets are referred to by name and scene objects by a path with a leading slash. "/Sky"
        // carries the blender, and "/Cycle" is the cycle's own object, whose AudioSource is the
        // first ambient source.
        json freeMode = {{"Morning", "SkyMorning"},
                         {"Rain", "SkyRain"},
                         {"AfterNoon", "SkyAfterNoon"},
                         {"Evening", "SkyEvening"},
                         {"MidNight", "SkyMidNight"},
                         {"Materials", "/Sky"},
                         {"skyboxColors", colors(skyboxColorCount, SkyColor)},
                         {"directionalColors", colors(directionalColorCount, SunColor)},
                         {"lightRotations", rotations},
                         {"directionalLight", "/Sun"},
                         {"transitionDuration", transitionDuration},
                         {"audioClips", clips},
                         {"audioSource", "/Cycle"},
                         {"rainn", json::array({"/RainA", "/RainB"})}};

        json objects = json::array();
        auto object = [](std::string name, json components) {
            return json{{"name", std::move(name)}, {"components", std::move(components)}};
        };
        // Built once and added at one of two places, so the order of the list is the only thing
        // fadeDriverLast changes.
        const json fade = object(
            "Fade", json::array({{{"type", "Ui_Fade"}, {"FadeUi", json::array({"Clouds"})}}}));
        if (withFadeDriver && !fadeDriverLast)
            objects.push_back(fade);
        // The blender starts on a material of its own so that a cycle that never starts shows.
        objects.push_back(object("Sky", json::array({{{"type", "SkyboxBlender"},
                                                      {"skyboxBlendMaterial", "SkyMorning"},
                                                      {"blendDuration", blendDuration}}})));
        json sun = object("Sun", json::array({{{"type", "Light"},
                                               {"lightType", "Directional"},
                                               {"color", json::array({0.9, 0.8, 0.7, 1.0})}}}));
        // The helper makes only a name and components, so the transform is added afterwards.
        sun["transform"] = {{"rotation", {{"euler", json::array({45, -30, 0})}}}};
        objects.push_back(sun);
        objects.push_back(
            object("Cycle", json::array({{{"type", "AudioSource"},
                                          {"clip", "ClipScene"},
                                          {"volume", kSceneVolume},
                                          {"loop", true}},
                                         {{"type", cycleType}, {"freeMode", freeMode}}})));
        for (const char* rain : {"RainA", "RainB"})
            objects.push_back({{"name", rain}, {"active", false}});
        if (withFadeDriver && fadeDriverLast)
            objects.push_back(fade);
        // The result is plain text, so every load parses it afresh and shares nothing with the
        // CycleScene.
        return json{{"assets", assets}, {"objects", objects}}.dump();
    }
};

// A world at 1/64 s frames; the scene's first frame holds the afternoon entry.
class CycleTest : public ::testing::Test {
protected:
    CycleTest()
        : world(engine::testing::World::Options{kFrame, engine::ShippedContentRoot(), {}}) {}

    // Each load starts from a clean log and default render settings; beforeStart stands for what
    // the scene sets before the cycle starts.
    void Load(const CycleScene& scene, const std::function<void()>& beforeStart = {}) {
        world.ClearLog();
        // Render settings are global and outlive a scene. The reset comes before beforeStart so
        // that it does not wipe what the hook sets.
        engine::RenderSettings::Reset();
        if (beforeStart)
            beforeStart();
        auto diagnostics = world.LoadSceneText(scene.Text());
        ASSERT_TRUE(diagnostics.empty()) << diagnostics.front();
        world.StepFrames(1);
        // Taken after the first frame, in which the cycle starts, so RunTo(0) steps nothing.
        entryUs_ = engine::Time::ClockUs();
    }

    // Steps until the game clock stands at `seconds` after the afternoon entry.
    void RunTo(double seconds) {
        // Rounding to whole microseconds removes floating-point noise: 2 s becomes 2,000,000,
        // which is 128 frames.
        std::int64_t target = entryUs_ + std::llround(seconds * 1e6);
        // A time between frames is refused: 0.1 s is 100,000 and leaves 6,250. A failed ASSERT
        // leaves RunTo but not the test that called it.
        ASSERT_EQ((target - entryUs_) % kFrameUs, 0) << "not on a frame: " << seconds;
        while (engine::Time::ClockUs() < target)
            world.StepFrames(1);
        // Also fails for a time already passed, since the loop above cannot step back.
        ASSERT_EQ(engine::Time::ClockUs(), target);
    }

    [[nodiscard]] engine::GameObject& Cycle() const { return world.Get("/Cycle"); }
    // Returns a reference into the live component, so changes made by a test reach the running
    // cycle. The object has to carry one of the two types, because the second lookup is used
    // without a check.
    [[nodiscard]] DayCycleSettings& Settings() const {
        if (auto* w = Cycle().GetComponent<Weather>())
            return w->freeMode;
        return Cycle().GetComponent<weather0>()->freeMode;
    }
    [[nodiscard]] engine::Light& Sun() const { return world.Get<engine::Light>("/Sun"); }
    // Includes the source the scene itself provides, so the count starts from 1 and not 0.
    [[nodiscard]] int SourceCount() const {
        return static_cast<int>(Cycle().GetComponents<engine::AudioSource>().size());
    }
    [[nodiscard]] std::string SkyboxName() const {
        // An empty name means that no skybox is set.
        auto* m = engine::RenderSettings::skybox.get();
        return m ? m->name : "";
    }
    [[nodiscard]] std::vector<std::string> Errors() const {
        return world.Messages(engine::LogLevel::Error);
    }

    engine::testing::World world;

private:
    std::int64_t entryUs_ = 0;
};

// Comparing components directly would fail for equal rotations of opposite sign; a negative dot
// product reveals that case and flips b. For b = -a the sign is -1 and all four components match.
inline void ExpectNear(Quaternion a, Quaternion b) {
    // q and -q are one rotation.
    float sign = Quaternion::Dot(a, b) < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(a.x, sign * b.x, 1e-5f);
    EXPECT_NEAR(a.y, sign * b.y, 1e-5f);
    EXPECT_NEAR(a.z, sign * b.z, 1e-5f);
    EXPECT_NEAR(a.w, sign * b.w, 1e-5f);
}

} // namespace weather_test
