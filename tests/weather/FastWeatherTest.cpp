#include "WeatherTestSupport.h"

using namespace engine;
using namespace weather_test;

namespace {

class FastWeather : public CycleTest {
protected:
    void LoadFast(bool withFadeDriver) {
        CycleScene scene;
        scene.cycleType = "weather0";
        scene.withFadeDriver = withFadeDriver;
        Load(scene);
    }
    [[nodiscard]] bool Raining() const { return world.Get("/RainA").activeSelf(); }
};

TEST_F(FastWeather, OnePassLastsThirtySixSecondsAndLeavesFogAlone) {
    RenderSettings::fog = true;
    RenderSettings::fogDensity = 0.03f;
    RenderSettings::fogColor = {0.1f, 0.2f, 0.3f, 1.0f};
    LoadFast(false);
    struct Row {
        double at;
        const char* skybox; // at that time
        int sources;        // 2 while a cross-fade runs
        bool rain;
        int logs;
    };
    const Row rows[] = {
        {3, "SkyAfterNoon", 2, false, 0}, {5, "SkyAfterNoon", 1, false, 0},
        {6, "SkyEvening", 1, false, 0},   {9, "SkyEvening", 2, true, 0},
        {14, "SkyMidNight", 1, true, 0},  {20, "SkyMidNight", 2, false, 0},
        {24, "SkyMorning", 1, false, 0},  {27, "SkyMorning", 2, false, 1},
        {30, "SkyRain", 1, false, 1},     {33, "SkyRain", 2, false, 1},
        {36, "SkyAfterNoon", 1, false, 1}, {39, "SkyAfterNoon", 2, false, 1},
    };
    const Row* previous = nullptr;
    for (const Row& r : rows) {
        RunTo(r.at - kFrame);
        const char* before = previous ? previous->skybox : "SkyAfterNoon";
        EXPECT_EQ(SkyboxName(), before) << "before " << r.at;
        EXPECT_EQ(SourceCount(), previous ? previous->sources : 1) << "before " << r.at;
        EXPECT_EQ(Raining(), previous ? previous->rain : false) << "before " << r.at;
        RunTo(r.at);
        EXPECT_EQ(SkyboxName(), r.skybox) << r.at;
        EXPECT_EQ(SourceCount(), r.sources) << r.at;
        EXPECT_EQ(Raining(), r.rain) << r.at;
        EXPECT_EQ(world.CountLogged("1"), r.logs) << r.at;
        previous = &r;
    }
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::fogDensity, 0.03f);
    EXPECT_EQ(RenderSettings::fogColor, (Color{0.1f, 0.2f, 0.3f, 1.0f}));
    EXPECT_FALSE(world.Logged("2"));
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(FastWeather, NeverTouchesTheFadeDriver) {
    LoadFast(true);
    Ui_Fade& driver = world.Get<Ui_Fade>("/Fade");
    for (double at : {6.0, 14.0, 24.0, 30.0, 36.0}) {
        RunTo(at);
        EXPECT_FALSE(driver.FadeToOne) << at;
    }
}

TEST_F(FastWeather, AnUnfinishedBlendCarriesOverToTheNextPhasesMaterial) {
    LoadFast(false);
    RunTo(6);
    Material& evening = *RenderSettings::skybox;
    Material& afternoon = *Settings().AfterNoon;
    EXPECT_EQ(evening.GetFloat("_Blend"), 0.0f);
    EXPECT_EQ(afternoon.GetFloat("_Blend"), 0.6f);
    RunTo(6 + kFrame);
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
    EXPECT_EQ(added->volume(), 0.6f * 127 / 128);
    EXPECT_EQ(SourceCount(), 1);
}

TEST_F(FastWeather, TimeScaleTwoRunsAPassInEighteenSeconds) {
    LoadFast(false);
    Time::timeScale = 2;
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
