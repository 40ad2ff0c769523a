/*
 * Checks how SkyboxBlender drives the _Blend value of its material: the reset at start-up, the
 * rise over blendDuration, restarts, a swapped material, a missing material, and pauses. Load
 * builds a small scene and steps one frame so that start-up has run before a test calls
 * StartBlend. Frames last 1/64 s, so the default 5 s blend takes 5 * 64 = 320 frames and its
 * values can be compared exactly.
 */
#include "WeatherTestSupport.h"

using namespace engine;
using namespace weather_test;

namespace {

class Blender : public ::testing::Test {
protected:
    Blender() : world(engine::testing::World::Options{kFrame, engine::ShippedContentRoot(), {}}) {}

    // A blender alone, holding "SkyA" (or nothing), with "SkyB" beside it.
    void Load(const std::string& material, float duration = 5.0f) {
        // SkyA starts with _Blend at 0.5 so that the reset to 0 is visible, and SkyB has no _Blend
        // at all so that any write to it is. The Ui_Fade object is there to give the tests a
        // reference to SkyB.
        json blender = {{"type", "SkyboxBlender"}, {"blendDuration", duration}};
        // An empty name leaves the key out, and the blender starts without a material.
        if (!material.empty())
            blender["skyboxBlendMaterial"] = material;
        json scene = {
            {"assets",
             json::array({{{"type", "Material"}, {"name", "SkyA"}, {"floats", {{"_Blend", 0.5}}}},
                          {{"type", "Material"}, {"name", "SkyB"}}})},
            {"objects",
             json::array({{{"name", "Sky"}, {"components", json::array({blender})}},
                          {{"name", "Other"},
                           {"components", json::array({{{"type", "Ui_Fade"},
                                                        {"FadeUi", json::array({"SkyB"})}}})}}})}};
        auto diagnostics = world.LoadSceneText(scene.dump());
        ASSERT_TRUE(diagnostics.empty()) << diagnostics.front();
        world.StepFrames(1);
    }
    SkyboxBlender& Sky() { return world.Get<SkyboxBlender>("/Sky"); }
    Material& SkyB() { return *world.Get<Ui_Fade>("/Other").FadeUi[0]; }
    float BlendOf(Material& m) { return m.GetFloat("_Blend"); }

    engine::testing::World world;
};

TEST_F(Blender, StartUpPutsItsMaterialInTheSkyAtZero) {
    Load("SkyA");
    Material& a = *Sky().skyboxBlendMaterial;
    EXPECT_EQ(RenderSettings::skybox.get(), &a);
    EXPECT_EQ(BlendOf(a), 0.0f);
    EXPECT_TRUE(world.Messages().empty());
}

// Frame k shows (k / 64) / 5, so frame 319 is still below 1 and frame 320 lands on it. The value
// 0.25 written afterwards would be overwritten if the blend were still running.
TEST_F(Blender, ABlendRisesByTheFrameFractionAndEndsAtExactlyOne) {
    Load("SkyA");
    Material& a = *Sky().skyboxBlendMaterial;
    Sky().StartBlend();
    for (int k = 1; k < 320; ++k) {
        world.StepFrames(1);
        ASSERT_EQ(BlendOf(a), (k / 64.0f) / 5.0f) << k;
    }
    world.StepFrames(1);
    EXPECT_EQ(BlendOf(a), 1.0f);
    // Idle again: nothing more is written.
    a.SetFloat("_Blend", 0.25f);
    world.StepFrames(10);
    EXPECT_EQ(BlendOf(a), 0.25f);
}

// 128 frames are 2 s, or 2 / 5 = 0.4. The second start drops that progress: the next frame shows 1
// / 320, and a full 320 frames are needed again.
TEST_F(Blender, StartingAgainMidBlendRestartsFromTheFirstFrame) {
    Load("SkyA");
    Material& a = *Sky().skyboxBlendMaterial;
    Sky().StartBlend();
    world.StepFrames(128);
    EXPECT_EQ(BlendOf(a), 0.4f);
    Sky().StartBlend();
    world.StepFrames(1);
    EXPECT_EQ(BlendOf(a), 1.0f / 320);
    world.StepFrames(318);
    EXPECT_LT(BlendOf(a), 1.0f);
    world.StepFrames(1);
    EXPECT_EQ(BlendOf(a), 1.0f);
}

// Progress belongs to the blender and not to the material. After 192 frames SkyA stands at 3 / 5 =
// 0.6 and keeps it, SkyB gets 193 / 320 on the next frame, and 127 more complete the 320.
TEST_F(Blender, AMaterialHandedOverMidBlendTakesTheRunningValue) {
    Load("SkyA");
    Material& a = *Sky().skyboxBlendMaterial;
    Sky().StartBlend();
    world.StepFrames(192);
    Sky().skyboxBlendMaterial = &SkyB();
    world.StepFrames(1);
    EXPECT_EQ(BlendOf(SkyB()), (3 + 1.0f / 64) / 5);
    EXPECT_EQ(BlendOf(a), 0.6f);
    world.StepFrames(127);
    EXPECT_EQ(BlendOf(SkyB()), 1.0f);
    // The hand-over is no new start: the sky stays as start-up set it.
    EXPECT_EQ(RenderSettings::skybox.get(), &a);
}

// One report comes from start-up and the second from StartBlend; the five later frames add none.
TEST_F(Blender, WithoutAMaterialBothStartAndStartBlendReportIt) {
    Load("");
    EXPECT_EQ(world.Messages(LogLevel::Error),
              std::vector<std::string>{"Skybox blend material is not assigned."});
    Sky().StartBlend();
    EXPECT_EQ(world.CountLogged("Skybox blend material is not assigned."), 2);
    // No blend runs: handing a material over later shows nothing until a new start.
    Sky().skyboxBlendMaterial = &SkyB();
    world.StepFrames(5);
    EXPECT_FALSE(SkyB().HasFloat("_Blend"));
    EXPECT_EQ(world.Messages(LogLevel::Error).size(), 2u);
}

// At time scale 0 no time passes, so elapsed time divided by the duration could never reach 1;
// such durations have to complete without it.
TEST_F(Blender, ADurationOfZeroOrLessCompletesInTheFirstFrameEvenAtTimeScaleZero) {
    for (float duration : {0.0f, -2.0f}) {
        Load("SkyA", duration);
        Time::timeScale = 0;
        Material& a = *Sky().skyboxBlendMaterial;
        Sky().StartBlend();
        world.StepFrames(1);
        EXPECT_EQ(BlendOf(a), 1.0f) << duration;
        a.SetFloat("_Blend", 0.5f);
        world.StepFrames(1);
        EXPECT_EQ(BlendOf(a), 0.5f) << "the blend ended";
        // The time scale is global and would carry over into the next Load.
        Time::timeScale = 1;
    }
}

// 64 frames give 1 / 5 = 0.2. Neither the 100 frames at scale 0 nor the 100 while disabled count,
// so 64 more give 0.4.
TEST_F(Blender, TimeScaleZeroAndDisablingHoldTheBlend) {
    Load("SkyA");
    Material& a = *Sky().skyboxBlendMaterial;
    Sky().StartBlend();
    world.StepFrames(64);
    EXPECT_EQ(BlendOf(a), 0.2f);
    Time::timeScale = 0;
    world.StepFrames(100);
    EXPECT_EQ(BlendOf(a), 0.2f);
    Time::timeScale = 1;
    Sky().SetEnabled(false);
    world.StepFrames(100);
    EXPECT_EQ(BlendOf(a), 0.2f);
    Sky().SetEnabled(true);
    world.StepFrames(64);
    EXPECT_EQ(BlendOf(a), 0.4f);
}

} // namespace
