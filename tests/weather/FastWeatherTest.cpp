/*
 * Runs the weather0 cycle in a small generated scene and pins its 36-second schedule: sky
 * material, rain, audio source count, log lines and blend values at exact frames. LoadFast builds
 * the scene and takes its first frame, which becomes time zero; the tests then step on with RunTo
 * or StepFrames. The clock cannot go back, so the checks within a test must come in ascending
 * time. World, clock and accessors come from the shared CycleTest fixture.
 */
#include "WeatherTestSupport.h"

using namespace engine;
using namespace weather_test;

namespace {

class FastWeather : public CycleTest {
protected:
    // beforeStart runs after the render settings are reset and before the scene loads, so values
    // set there are what the cycle finds when it starts.
    void LoadFast(bool withFadeDriver, const std::function<void()>& beforeStart = {}) {
        CycleScene scene;
        scene.cycleType = "weather0";
        scene.withFadeDriver = withFadeDriver;
        Load(scene, beforeStart);
    }
    [[nodiscard]] bool Raining() const { return world.Get("/RainA").activeSelf(); }
};

TEST_F(FastWeather, OnePassLastsThirtySixSecondsAndLeavesFogAlone) {
    const Color sceneFog{0.1f, 0.2f, 0.3f, 1.0f};
    LoadFast(false, [&] {
        RenderSettings::fog = true;
        RenderSettings::fogDensity = 0.03f;
        RenderSettings::fogColor = sceneFog;
    });
    // Each row is what holds from its time on; a cross-fade adds a source for 2 s.
    struct Row {
        double at;
        const char* skybox;
        int sources;
        bool rain;
        int logs;
    };
    const Row rows[] = {
        {3, "SkyAfterNoon", 2, false, 0},  {5, "SkyAfterNoon", 1, false, 0},
        {6, "SkyEvening", 1, false, 0},    {9, "SkyEvening", 2, true, 0},
        {11, "SkyEvening", 1, true, 0},    {14, "SkyMidNight", 1, true, 0},
        {20, "SkyMidNight", 2, false, 0},  {22, "SkyMidNight", 1, false, 0},
        {24, "SkyMorning", 1, false, 0},   {27, "SkyMorning", 2, false, 1},
        {29, "SkyMorning", 1, false, 1},   {30, "SkyRain", 1, false, 1},
        {33, "SkyRain", 2, false, 1},      {35, "SkyRain", 1, false, 1},
        {36, "SkyAfterNoon", 1, false, 1}, {39, "SkyAfterNoon", 2, false, 1},
    };
    // The state right after loading, which must hold until the first row. Each row then doubles as
    // the expectation for one frame before the next: 9 s is checked at 8.984375 s against the 6 s
    // row and at 9 s against its own, which pins a change to a single frame.
    Row previous{0, "SkyAfterNoon", 1, false, 0};
    auto expect = [&](const Row& r, const std::string& when) {
        EXPECT_EQ(SkyboxName(), r.skybox) << when;
        EXPECT_EQ(SourceCount(), r.sources) << when;
        EXPECT_EQ(Raining(), r.rain) << when;
        EXPECT_EQ(world.CountLogged("1"), r.logs) << when;
        EXPECT_TRUE(RenderSettings::fog) << when;
        EXPECT_EQ(RenderSettings::fogDensity, 0.03f) << when;
        EXPECT_EQ(RenderSettings::fogColor, sceneFog) << when;
    };
    for (const Row& r : rows) {
        RunTo(r.at - kFrame);
        expect(previous, "just before " + std::to_string(r.at));
        RunTo(r.at);
        expect(r, "at " + std::to_string(r.at));
        previous = r;
    }
    EXPECT_FALSE(world.Logged("2"));
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(FastWeather, NeverTouchesTheFadeDriver) {
    LoadFast(true);
    Ui_Fade& driver = world.Get<Ui_Fade>("/Fade");
    // A pass with the flag held true, then one with it held false: any write shows.
    for (bool held : {true, false}) {
        driver.FadeToOne = held;
        // The second pass begins at 36 s, so its first check falls at 39 s.
        double pass = held ? 0 : 36;
        for (double at : {3.0, 6.0, 9.0, 14.0, 20.0, 24.0, 27.0, 30.0, 33.0, 36.0}) {
            RunTo(pass + at);
            EXPECT_EQ(driver.FadeToOne, held) << pass + at;
        }
    }
}

TEST_F(FastWeather, AnUnfinishedBlendCarriesOverToTheNextPhasesMaterial) {
    LoadFast(false);
    RunTo(6);
    Material& evening = *RenderSettings::skybox;
    Material& afternoon = *Settings().AfterNoon;
    EXPECT_EQ(evening.GetFloat("_Blend"), 0.0f);
    // The blend began at 3 s and lasts 5 s, so it stands at 3/5 here. The frame at 6 s still wrote
    // that to the afternoon material, while the evening one starts from 0.
    EXPECT_EQ(afternoon.GetFloat("_Blend"), 0.6f);
    RunTo(6 + kFrame);
    // The running time survives the change of material: 3 s plus one frame out of 5 s gives
    // 0.603125, and the blend ends at 8 s.
    EXPECT_EQ(evening.GetFloat("_Blend"), (3 + 1.0f / 64) / 5);
    EXPECT_EQ(afternoon.GetFloat("_Blend"), 0.6f);
    RunTo(8);
    EXPECT_EQ(evening.GetFloat("_Blend"), 1.0f);
    RunTo(9 - kFrame);
    EXPECT_EQ(evening.GetFloat("_Blend"), 1.0f);
    // The evening's main step starts it again.
    RunTo(9 + kFrame);
    EXPECT_EQ(evening.GetFloat("_Blend"), 1.0f / 320);
}

TEST_F(FastWeather, ACrossFadeEndsOnItsTargets) {
    LoadFast(false);
    RunTo(9);
    AudioSource* added = Cycle().GetComponents<AudioSource>().back();
    RunTo(11);
    EXPECT_EQ(RenderSettings::ambientSkyColor, SkyColor(3));
    EXPECT_EQ(Sun().color, SunColor(3));
    ExpectNear(Sun().transform().rotation(), SunRotation(3));
    EXPECT_EQ(Settings().audioSource.get(), added);
    EXPECT_EQ(added->clip->name, "ClipEvening");
    // The 2 s fade spans 128 frames and its last volume write is at fraction 127/128. The closing
    // step puts colours and rotation on their targets but leaves the volume at 0.5953125.
    EXPECT_EQ(added->volume(), 0.6f * 127 / 128);
    EXPECT_EQ(SourceCount(), 1);
}

TEST_F(FastWeather, TimeScaleTwoRunsAPassInEighteenSeconds) {
    LoadFast(false);
    Time::timeScale = 2;
    // At scale 2 a frame advances 1/32 s, so 36 s take 1152 frames; one fewer leaves the rain sky
    // in place.
    world.StepFrames(static_cast<int>(18 / kFrame) - 1);
    EXPECT_EQ(SkyboxName(), "SkyRain");
    world.StepFrames(1);
    EXPECT_EQ(SkyboxName(), "SkyAfterNoon");
    EXPECT_EQ(world.CountLogged("1"), 1);
}

TEST_F(FastWeather, TimeScaleZeroHoldsTheRing) {
    LoadFast(false);
    RunTo(5);
    Time::timeScale = 0;
    world.StepFrames(64 * 60);
    EXPECT_EQ(SkyboxName(), "SkyAfterNoon");
    Time::timeScale = 1;
    world.StepFrames(64);
    EXPECT_EQ(SkyboxName(), "SkyEvening");
}

} // namespace
