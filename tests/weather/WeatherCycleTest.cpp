/*
 * Pins the Weather cycle, whose pass lasts 354 s, by what can be seen from outside. The schedule
 * test keeps an expected Snapshot, lets Play step to one frame before and then to each Event, and
 * compares it with what Take reads from the world. The other tests look closer at cross-fades, the
 * sky blend, time scale, short tables and absent or destroyed references. A phase swaps the sky
 * material at its entry and starts its cross-fade in a later main step, 80 s and 120 s for the
 * evening. Times count from the afternoon entry that CycleTest::Load steps into.
 */
#include "WeatherTestSupport.h"

#include "platform/core/GameObject.h"

#include <functional>
#include <ostream>

using namespace engine;
using namespace weather_test;

namespace {

// What the ring shows from outside at one moment.
struct Snapshot {
    std::string skybox;
    // FadeToOne of the current Ui_Fade instance, or false when there is no live one.
    bool flag = false;
    bool fog = false;
    float fogDensity = 0;
    Color fogColor;
    bool rain = false;
    // Audio sources on the cycle object: 1 at rest, 2 while a single cross-fade runs.
    int sources = 1;
    // How often "1" was logged since the last Load; both log counts keep growing from pass to
    // pass.
    int morningLogs = 0;
    int rainLogs = 0;

    // Floats are compared exactly, so expected values must round just as the cycle's own do.
    bool operator==(const Snapshot&) const = default;
};

// It must stay in the namespace of Snapshot: GoogleTest finds it by argument-dependent lookup and
// then prints readable members instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Snapshot& s) {
    return os << "{skybox " << s.skybox << ", flag " << s.flag << ", fog " << s.fog << " "
              << s.fogDensity << " (" << s.fogColor.r << " " << s.fogColor.g << " " << s.fogColor.b
              << " " << s.fogColor.a << "), rain " << s.rain << ", sources " << s.sources
              << ", logs " << s.morningLogs << "/" << s.rainLogs << "}";
}

// Channels are given from 0 to 255, so 120 becomes about 0.47. The alpha is 1/255 and not 1, and
// it takes part in the comparison too.
Color Fog(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f / 255.0f};
}

// A moment in seconds from the afternoon entry of its pass, with the edit that turns the expected
// state before it into the one after it.
struct Event {
    double at;
    std::function<void(Snapshot&)> change;
};

class WeatherCycle : public CycleTest {
protected:
    [[nodiscard]] Snapshot Take() const {
        Snapshot s;
        s.skybox = SkyboxName();
        // The instance is tested first because it may be empty or refer to a destroyed driver.
        s.flag = Ui_Fade::instance ? Ui_Fade::instance->FadeToOne : false;
        s.fog = RenderSettings::fog;
        s.fogDensity = RenderSettings::fogDensity;
        s.fogColor = RenderSettings::fogColor;
        bool a = world.Get("/RainA").activeSelf();
        // Both rain objects must switch together, which lets the snapshot keep a single value.
        EXPECT_EQ(a, world.Get("/RainB").activeSelf());
        s.rain = a;
        s.sources = SourceCount();
        s.morningLogs = world.CountLogged("1");
        s.rainLogs = world.CountLogged("2");
        return s;
    }

    // Checks the state one frame before and at each event, the event's change applied.
    void Play(Snapshot expected, const std::vector<Event>& events, double passOffset = 0) {
        // Events must ascend and lie at least one frame apart, since RunTo cannot step back. The
        // expected state is a copy that gathers the changes: rain set at 125 s stays expected
        // until the event at 210 s clears it.
        for (const Event& e : events) {
            double at = passOffset + e.at;
            RunTo(at - kFrame);
            EXPECT_EQ(Take(), expected) << "just before " << at << " s";
            e.change(expected);
            RunTo(at);
            EXPECT_EQ(Take(), expected) << "at " << at << " s";
        }
    }

    // The timetable of one pass. An event names just the members that change, and the rest must
    // stay as they were. The evening shows the pattern: new sky at 80 s, fog, flag and second
    // audio source at 120 s, one source again when the 2 s fade ends at 122 s, rain at 125 s.
    static std::vector<Event> WeatherPass() {
        auto sky = [](const char* name) { return [name](Snapshot& s) { s.skybox = name; }; };
        return {
            {40,
             [](Snapshot& s) {
                 s.fog = true, s.fogDensity = 0.002f, s.fogColor = Fog(120, 132, 175);
                 s.sources = 2;
             }},
            {42, [](Snapshot& s) { s.sources = 1; }},
            {80, sky("SkyEvening")},
            {120,
             [](Snapshot& s) {
                 s.flag = false, s.fogDensity = 0.004f, s.fogColor = Fog(103, 103, 103);
                 s.sources = 2;
             }},
            {122, [](Snapshot& s) { s.sources = 1; }},
            {125, [](Snapshot& s) { s.rain = true; }},
            {165, [](Snapshot& s) { s.skybox = "SkyMidNight", s.fogColor = Fog(116, 109, 124); }},
            {205, [](Snapshot& s) { s.fogDensity = 0.002f, s.sources = 2; }},
            {207, [](Snapshot& s) { s.sources = 1; }},
            {210, [](Snapshot& s) { s.rain = false; }},
            {250, sky("SkyMorning")},
            {290,
             [](Snapshot& s) {
                 // The log counts are incremented and not set, so the same list also fits a second
                 // pass.
                 ++s.morningLogs, s.fogColor = Fog(106, 106, 106);
                 s.sources = 2;
             }},
            {292, [](Snapshot& s) { s.sources = 1; }},
            {305, [](Snapshot& s) { s.flag = true; }},
            {330, sky("SkyRain")},
            {342, [](Snapshot& s) { ++s.rainLogs, s.sources = 2; }},
            {344, [](Snapshot& s) { s.sources = 1; }},
            {354, sky("SkyAfterNoon")},
        };
    }
};

TEST_F(WeatherCycle, OnePassRunsTheFivePhasesOnScheduleAndStartsTheNext) {
    Load({});
    Snapshot start{"SkyAfterNoon", true, false, RenderSettings::kDefaultFogDensity,
                   RenderSettings::kDefaultFogColor};
    EXPECT_EQ(Take(), start);
    EXPECT_EQ(RenderSettings::ambientSkyColor, SkyColor(2));
    EXPECT_EQ(Sun().color, SunColor(2));
    // Start-up sets the ambient and sun colours but leaves the sun's rotation as the scene has it.
    EXPECT_EQ(Sun().transform().rotation(), kSceneSunRotation.normalized());

    Play(start, WeatherPass());
    // Play worked on its own copy, so the end state has to be read back from the world.
    Snapshot secondPass = Take();
    // The second pass begins from the state the first one ended in.
    auto events = WeatherPass();
    // Fog has been on since the first pass, and its density has been 0.002 since 205 s. At 394 s
    // just the colour and the source count change.
    events.front().change = [](Snapshot& s) {
        s.fogColor = Fog(120, 132, 175);
        s.sources = 2;
    };
    Play(secondPass, events, 354);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(WeatherCycle, EveryPhaseEntryPutsItsMaterialInPlaceAtBlendZero) {
    Load({});
    struct Entry {
        double at;
        const char* sky;
        float rotation;
    };
    // The previous blend is over by each of these entries, the closest being the one from 342 s to
    // 347 s before the entry at 354 s. No running blend can therefore lift the value off 0.
    for (Entry e : {Entry{80, "SkyEvening", 190}, Entry{165, "SkyMidNight", 190},
                    Entry{250, "SkyMorning", 50}, Entry{330, "SkyRain", 190},
                    Entry{354, "SkyAfterNoon", 190}}) {
        RunTo(e.at);
        Material& m = *RenderSettings::skybox;
        EXPECT_EQ(m.name, e.sky);
        EXPECT_EQ(m.GetFloat("_Rotation"), e.rotation) << e.sky;
        EXPECT_EQ(m.GetFloat("_Blend"), 0.0f) << e.sky;
        SkyboxBlender& blender = world.Get<SkyboxBlender>("/Sky");
        EXPECT_EQ(blender.skyboxBlendMaterial.get(), &m);
        EXPECT_TRUE(blender.enabled());
    }
}

TEST_F(WeatherCycle, TheMainStepBlendsTheSkyOverTheBlendersDuration) {
    Load({});
    RunTo(120);
    Material& evening = *RenderSettings::skybox;
    EXPECT_EQ(evening.GetFloat("_Blend"), 0.0f);
    RunTo(120 + kFrame);
    // The main step's own frame still shows 0, and the first rise comes one frame later: 1/64 s of
    // 5 s is 1/320. After 320 frames, at 125 s, the blend is complete.
    EXPECT_EQ(evening.GetFloat("_Blend"), 1.0f / 320);
    RunTo(125);
    EXPECT_EQ(evening.GetFloat("_Blend"), 1.0f);
}

TEST_F(WeatherCycle, TheFadeDriverFollowsTheFlag) {
    Load({});
    Material& clouds = *world.Get<Ui_Fade>("/Fade").FadeUi[0];
    RunTo(4);
    // The fade closes in on its target by ever smaller steps, so a bound is checked and not an
    // exact value. The flag is true from the start and turns false at 120 s.
    EXPECT_GT(clouds.GetFloat("_Fade"), 0.95f);
    RunTo(124);
    EXPECT_LT(clouds.GetFloat("_Fade"), 0.05f);
}

TEST_F(WeatherCycle, ACrossFadeMovesColoursRotationAndVolumesEachFrameAndEndsOnTheTargets) {
    Load({});
    // One frame before the main step, the values that the fade will start from can still be read.
    RunTo(120 - kFrame);
    DayCycleSettings& s = Settings();
    AudioSource* old = s.audioSource.get();
    const Color startSky = RenderSettings::ambientSkyColor;
    const Color startSun = Sun().color;
    const Quaternion startRotation = Sun().transform().rotation();
    const float startVolume = old->volume();
    EXPECT_EQ(startSky, SkyColor(2));
    ExpectNear(startRotation, SunRotation(2));
    // This source came in with the afternoon fade at 40 s, whose last volume write was 127/128 of
    // 0.6.
    EXPECT_FLOAT_EQ(startVolume, 0.6f * 127 / 128);

    AudioSource* added = nullptr;
    for (int k = 0; k < 128; ++k) {
        // Frame k shows the fraction k/128, because the fade writes before it adds the frame time.
        // At k = 64 the ambient red is 0.3125, halfway between 0.25 and 0.375, and the new source
        // stands at 0.3.
        RunTo(120 + k * kFrame);
        if (k == 0) {
            auto sources = Cycle().GetComponents<AudioSource>();
            ASSERT_EQ(sources.size(), 2u);
            added = sources.back();
            EXPECT_EQ(added->clip->name, "ClipEvening");
            EXPECT_TRUE(added->loop);
            EXPECT_TRUE(added->isPlaying());
        }
        float f = k / 128.0f;
        EXPECT_EQ(RenderSettings::ambientSkyColor, Color::Lerp(startSky, SkyColor(3), f)) << k;
        EXPECT_EQ(Sun().color, Color::Lerp(startSun, SunColor(3), f)) << k;
        ExpectNear(Sun().transform().rotation(),
                   Quaternion::Slerp(startRotation, SunRotation(3), f));
        // The form start + (end - start) * f matters, since the floats are compared exactly.
        EXPECT_EQ(old->volume(), startVolume + (0 - startVolume) * f) << k;
        EXPECT_EQ(added->volume(), 0.6f * f) << k;
        // The settings keep the old source while the fade runs and take the new one when it ends.
        EXPECT_EQ(s.audioSource.get(), old);
    }
    RunTo(122);
    EXPECT_EQ(RenderSettings::ambientSkyColor, SkyColor(3));
    EXPECT_EQ(Sun().color, SunColor(3));
    ExpectNear(Sun().transform().rotation(), SunRotation(3));
    EXPECT_EQ(Cycle().GetComponents<AudioSource>(), std::vector<AudioSource*>{added});
    EXPECT_EQ(s.audioSource.get(), added);
    EXPECT_EQ(added->volume(), 0.6f * 127 / 128);
    EXPECT_TRUE(added->isPlaying());
}

TEST_F(WeatherCycle, StartUpTakesEntryTwoAndLeavesRotationFogAndSoundForFortySeconds) {
    Load({});
    // The afternoon's main step comes at 40 s, so one frame earlier just the work of start-up
    // shows.
    RunTo(40 - kFrame);
    EXPECT_EQ(RenderSettings::ambientSkyColor, SkyColor(2));
    EXPECT_EQ(Sun().color, SunColor(2));
    EXPECT_EQ(Sun().transform().rotation(), kSceneSunRotation.normalized());
    EXPECT_FALSE(RenderSettings::fog);
    EXPECT_EQ(SourceCount(), 1);
    EXPECT_EQ(Settings().audioSource->clip->name, "ClipScene");
}

TEST_F(WeatherCycle, ZeroOrNegativeTransitionEndsTheCrossFadeInItsFirstFrameAtVolumeZero) {
    for (float duration : {0.0f, -1.0f}) {
        CycleScene scene;
        scene.transitionDuration = duration;
        // Loading again in the same world is fine here: Load clears the log, resets the render
        // settings and takes a new time zero.
        Load(scene);
        RunTo(120);
        EXPECT_EQ(RenderSettings::ambientSkyColor, SkyColor(3)) << duration;
        EXPECT_EQ(Sun().color, SunColor(3));
        ExpectNear(Sun().transform().rotation(), SunRotation(3));
        AudioSource& now = *Settings().audioSource;
        EXPECT_EQ(now.clip->name, "ClipEvening");
        // Without a ramp no volume above 0 is written, while the closing step still sets colours
        // and rotation.
        EXPECT_EQ(now.volume(), 0.0f);
        EXPECT_TRUE(now.isPlaying());
        EXPECT_EQ(SourceCount(), 1);
        EXPECT_TRUE(Errors().empty());
    }
}

TEST_F(WeatherCycle, WithoutAFadeDriverTheRingNeverStarts) {
    CycleScene scene;
    scene.withFadeDriver = false;
    Load(scene);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], "/Cycle (Weather) Start: reference is not set");
    // The colours are set before the missing driver stops Start, so they show entry two although
    // the ring does not run.
    EXPECT_EQ(RenderSettings::ambientSkyColor, SkyColor(2));
    RunTo(100);
    // This is the blender's own material; a running ring would show the evening sky at 100 s.
    EXPECT_EQ(SkyboxName(), "SkyMorning");
    EXPECT_FALSE(RenderSettings::fog);
    // The afternoon entry would have set 190.
    EXPECT_EQ(Settings().AfterNoon->GetFloat("_Rotation"), 0.0f);
    EXPECT_EQ(SourceCount(), 1);
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(WeatherCycle, AFadeDriverDestroyedMidwayTakesTheFlagsUnseenAndTheRingGoesOn) {
    Load({});
    RunTo(100);
    Destroy(world.Get("/Fade"));
    RunTo(101);
    // A destroyed driver tests false, yet the reference is not empty. Flag writes through it raise
    // no error, unlike the driver that is missing from the start and stops Start.
    EXPECT_FALSE(Ui_Fade::instance);
    EXPECT_FALSE(Ui_Fade::instance.IsEmpty()); // still the destroyed driver
    RunTo(354 + 80); // the first pass's flag writes at 120 and 305 are behind
    EXPECT_EQ(SkyboxName(), "SkyEvening");
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(WeatherCycle, AFadeDriverLaterInTheSceneStillStartsFirst) {
    CycleScene scene;
    // The cycle needs the shared instance in its own Start, so an empty error list shows that the
    // driver started first in spite of its place in the scene.
    scene.fadeDriverLast = true;
    Load(scene);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    EXPECT_TRUE(world.Get<Ui_Fade>("/Fade").FadeToOne);
    EXPECT_EQ(SkyboxName(), "SkyAfterNoon");
}

TEST_F(WeatherCycle, FewerThanThreeColoursStopTheRingAtStartUp) {
    for (bool skyShort : {true, false}) {
        CycleScene scene;
        (skyShort ? scene.skyboxColorCount : scene.directionalColorCount) = 2;
        Load(scene);
        ASSERT_EQ(Errors().size(), 1u);
        // Start-up reads entry 2 of both colour arrays, so each needs a length of at least three.
        EXPECT_EQ(Errors()[0], "/Cycle (Weather) Start: index 2 is outside the array of length 2");
        RunTo(50);
        EXPECT_EQ(SkyboxName(), "SkyMorning");
        EXPECT_FALSE(RenderSettings::fog);
    }
}

TEST_F(WeatherCycle, APhaseWhoseIndexAnArrayLacksKeepsColoursAndSoundButTheRingGoesOn) {
    for (int array = 0; array < 4; ++array) {
        CycleScene scene;
        // The pointers let each round shorten one table. A count of 4 leaves the indices 0 to 3,
        // while the night phase uses 4.
        int* counts[] = {&scene.skyboxColorCount, &scene.directionalColorCount,
                         &scene.rotationCount, &scene.clipCount};
        *counts[array] = 4; // no night entry
        Load(scene);
        RunTo(205 - kFrame);
        const Color sky = RenderSettings::ambientSkyColor;
        const Color sun = Sun().color;
        const Quaternion rotation = Sun().transform().rotation();
        AudioSource* source = Settings().audioSource.get();
        RunTo(207);
        EXPECT_EQ(RenderSettings::ambientSkyColor, sky) << array;
        EXPECT_EQ(Sun().color, sun);
        EXPECT_EQ(Sun().transform().rotation(), rotation);
        // The count alone would not prove that the fade was skipped, because a finished fade also
        // leaves one source; the unchanged pointer does.
        EXPECT_EQ(Settings().audioSource.get(), source);
        EXPECT_EQ(SourceCount(), 1);
        EXPECT_EQ(RenderSettings::fogDensity, 0.002f);
        // The sky blend started at 205 s regardless, and 128 of its 320 frames give 0.4.
        EXPECT_EQ(RenderSettings::skybox->GetFloat("_Blend"), 0.4f);
        RunTo(210);
        EXPECT_FALSE(world.Get("/RainA").activeSelf());
        RunTo(292);
        // The morning uses index 0, which the shortened tables still have, so its fade from 290 s
        // to 292 s runs as usual.
        EXPECT_EQ(RenderSettings::ambientSkyColor, SkyColor(0)) << array;
        EXPECT_EQ(Settings().audioSource->clip->name, "ClipMorning");
        EXPECT_TRUE(Errors().empty());
    }
}

TEST_F(WeatherCycle, TimeScaleTwoHalvesThePassInRealTime) {
    Load({});
    Time::timeScale = 2;
    // Real seconds from here: every event comes at half its scaled time.
    world.StepFrames(static_cast<int>(40 / kFrame) - 1);
    EXPECT_EQ(SkyboxName(), "SkyAfterNoon");
    world.StepFrames(1);
    EXPECT_EQ(SkyboxName(), "SkyEvening");
    // The whole pass of 354 s takes 177 real seconds, of which 40 are already stepped; stopping
    // one frame early still shows the rain sky.
    world.StepFrames(static_cast<int>((177 - 40) / kFrame) - 1);
    EXPECT_EQ(SkyboxName(), "SkyRain");
    EXPECT_EQ(world.CountLogged("2"), 1);
    world.StepFrames(1);
    EXPECT_EQ(SkyboxName(), "SkyAfterNoon");
    EXPECT_TRUE(Errors().empty());
}

TEST_F(WeatherCycle, TimeScaleZeroHoldsTheRingWhereItIs) {
    Load({});
    RunTo(120 + 64 * kFrame);
    Time::timeScale = 0;
    // The cross-fade writes before it adds the frame time, so its first frame at scale 0 still
    // shows the time of the last scaled frame; from then on nothing moves.
    world.StepFrames(1);
    EXPECT_EQ(RenderSettings::ambientSkyColor, Color::Lerp(SkyColor(2), SkyColor(3), 65 / 128.0f));
    const Color sky = RenderSettings::ambientSkyColor;
    const float blend = RenderSettings::skybox->GetFloat("_Blend");
    EXPECT_EQ(blend, 0.2f) << "the blender adds the frame time first";
    const float volume = Settings().audioSource->volume();
    world.StepFrames(64 * 100);
    EXPECT_EQ(RenderSettings::ambientSkyColor, sky);
    EXPECT_EQ(RenderSettings::skybox->GetFloat("_Blend"), blend);
    EXPECT_EQ(Settings().audioSource->volume(), volume);
    EXPECT_EQ(SourceCount(), 2);
    EXPECT_FALSE(world.Get("/RainA").activeSelf());
    Time::timeScale = 1;
    // The held fade stands at 65/128. Of these 64 frames, 63 bring it to 128/128 and the last one
    // closes it.
    world.StepFrames(64);
    EXPECT_EQ(SourceCount(), 1);
    EXPECT_EQ(RenderSettings::ambientSkyColor, SkyColor(3));
}

TEST_F(WeatherCycle, OverlappingCrossFadesKeepWorkingOverSeveralPasses) {
    CycleScene scene;
    scene.transitionDuration = 100;
    Load(scene);
    // This is 758 s. The rain fade runs from 696 s to 796 s and the afternoon fade from 748 s to
    // 848 s, while the morning fade ended at 744 s. Two added sources and the current one make
    // three.
    RunTo(2 * 354 + 50);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    // The rain fade of the second pass and the afternoon fade of the third are running.
    EXPECT_EQ(SourceCount(), 3);
    EXPECT_TRUE(Settings().audioSource->isPlaying());
}

TEST_F(WeatherCycle, AnAmbientSourceDestroyedElsewhereIsReplacedByTheNextCrossFade) {
    Load({});
    // The fade at 40 s thus finds no old source to lower, and by 42 s its own source has become
    // the ambient one.
    Destroy(Settings().audioSource.get());
    RunTo(42);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    EXPECT_EQ(SourceCount(), 1);
    EXPECT_EQ(Settings().audioSource->clip->name, "ClipAfterNoon");
}

} // namespace
