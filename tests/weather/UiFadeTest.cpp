/*
 * Checks how Ui_Fade moves its fade value toward 0 or 1 and writes it as _Fade to its materials.
 * Each frame closes the fraction fadeSpeed / 64 of the remaining distance, so the value eases in
 * and slows near the target. Load only loads the scene; start-up happens in the first frame a test
 * steps.
 */
#include "WeatherTestSupport.h"

using namespace engine;
using namespace weather_test;

namespace {

class FadeDriver : public ::testing::Test {
protected:
    FadeDriver()
        : world(engine::testing::World::Options{kFrame, engine::ShippedContentRoot(), {}}) {}

    // Drivers "/A" and (optionally) "/B" over materials M1 and M2, with an empty entry between.
    void Load(bool second = false, float fadeSpeed = 1.0f) {
        // The null entry stands between the materials to show that a driver passes over it without
        // logging.
        auto driver = [&](const char* name, bool toOne) {
            return json{{"name", name},
                        {"components", json::array({{{"type", "Ui_Fade"},
                                                     {"FadeUi", json::array({"M1", nullptr, "M2"})},
                                                     {"FadeToOne", toOne},
                                                     {"fadeSpeed", fadeSpeed}}})}};
        };
        json objects = json::array({driver("A", true)});
        if (second)
            objects.push_back(driver("B", false));
        json scene = {{"assets", json::array({{{"type", "Material"}, {"name", "M1"}},
                                              {{"type", "Material"}, {"name", "M2"}}})},
                      {"objects", objects}};
        auto diagnostics = world.LoadSceneText(scene.dump());
        ASSERT_TRUE(diagnostics.empty()) << diagnostics.front();
    }
    Ui_Fade& A() { return world.Get<Ui_Fade>("/A"); }
    // Only 0 and 2 are valid here, since entry 1 is null.
    float FadeOf(int i) { return A().FadeUi[i]->GetFloat("_Fade"); }

    engine::testing::World world;
};

// The expected value repeats the float arithmetic step by step, which allows exact comparison:
// 1/64 after one frame, then 1/64 of the remaining 63/64 more.
TEST_F(FadeDriver, ClosesTheFrameFractionOfTheDistanceAndWritesEveryMaterial) {
    Load();
    float expected = 0;
    for (int frame = 0; frame < 200; ++frame) {
        world.StepFrames(1);
        expected += (1 - expected) * (1.0f / 64);
        ASSERT_EQ(A().currentFade(), expected) << frame;
        ASSERT_EQ(FadeOf(0), expected);
        ASSERT_EQ(FadeOf(2), expected);
    }
    EXPECT_TRUE(world.Messages().empty());
}

// 64 frames reach about 0.63. The first frame back removes 1/64 of that, and 320 more leave about
// 0.004.
TEST_F(FadeDriver, FlippingTheFlagTurnsBackWithoutAJump) {
    Load();
    world.StepFrames(64);
    float peak = A().currentFade();
    A().FadeToOne = false;
    world.StepFrames(1);
    EXPECT_EQ(A().currentFade(), peak - peak / 64);
    world.StepFrames(64 * 5);
    EXPECT_LT(A().currentFade(), 0.01f);
}

// The step would be 100 / 64, about 1.56, so it has to be limited to the full distance or the
// value would overshoot 1.
TEST_F(FadeDriver, AFrameStepOfOneOrMoreReachesTheTargetAtOnce) {
    Load(false, 100.0f);
    world.StepFrames(1);
    EXPECT_EQ(A().currentFade(), 1.0f);
}

// B is listed last and so starts last. Both drivers share the materials, so the test reads each
// driver's own value: B rests at 0 while A reaches about 0.16 after 11 frames.
TEST_F(FadeDriver, TheDriverStartedLastIsTheInstance) {
    Load(true);
    world.StepFrames(1);
    Ui_Fade& b = world.Get<Ui_Fade>("/B");
    EXPECT_EQ(Ui_Fade::instance.get(), &b);
    world.StepFrames(10);
    EXPECT_EQ(b.currentFade(), 0.0f);
    EXPECT_GT(A().currentFade(), 0.1f);
}

// The 0 put into the material by hand is replaced on the next frame, although no time has passed.
TEST_F(FadeDriver, AtTimeScaleZeroTheValueHoldsAndIsStillWrittenEachFrame) {
    Load();
    world.StepFrames(64);
    float held = A().currentFade();
    Time::timeScale = 0;
    A().FadeUi[0]->SetFloat("_Fade", 0.0f);
    world.StepFrames(1);
    EXPECT_EQ(FadeOf(0), held);
    world.StepFrames(100);
    EXPECT_EQ(A().currentFade(), held);
}

} // namespace
