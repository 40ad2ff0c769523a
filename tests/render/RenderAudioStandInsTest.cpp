/*
 * Checks how lights, audio sources, particle systems, materials and the process-wide render, audio
 * and quality settings behave, judging them by the state they report. Scene tests hand JSON text
 * to the fixture's Load, require the returned diagnostics to be empty or to name the faults, then
 * fetch components from the world by object path. Other tests build a Material or AudioSource
 * directly, without a scene. The settings are static, so a value set in one place is seen
 * everywhere until ResetStatics puts the defaults back.
 */
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/testing/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

class StandIns : public ::testing::Test {
protected:
    // Pastes both arguments unescaped into one scene object, so each must itself be a valid JSON
    // array. An empty result means the scene loaded without complaint.
    std::vector<std::string> Load(const std::string& objects, const std::string& assets = "[]") {
        return world.LoadSceneText(R"({"assets": )" + assets + R"(, "objects": )" + objects + "}");
    }

    engine::testing::World world;
};

TEST_F(StandIns, MaterialsComeFromSceneAssetsWithTheirProperties) {
    auto diagnostics = Load(
        R"([{"name": "Sun", "components": [{"type": "Light", "lightType": "Spot",
             "color": [1, 0.5, 0.25], "intensity": 2}]},
            {"name": "Src", "components": [{"type": "AudioSource", "clip": "Loop"}]}])",
        R"([{"type": "Material", "name": "Sky", "floats": {"_Blend": 0.25},
             "colors": {"_Tint": [0.5, 0.5, 0.5, 1]}},
            {"type": "AudioClip", "name": "Loop"}])");
    // The streamed front() is evaluated only when the assertion fails, that is, when the list has
    // at least one entry.
    ASSERT_TRUE(diagnostics.empty()) << diagnostics.front();
    Light& sun = world.Get<Light>("/Sun");
    EXPECT_EQ(sun.type, LightType::Spot);
    // The scene gives three channels; the fourth must come out as 1.
    EXPECT_EQ(sun.color, (Color{1, 0.5f, 0.25f, 1}));
    EXPECT_EQ(sun.intensity, 2.0f);
    EXPECT_EQ(world.Get<AudioSource>("/Src").clip->name, "Loop");
}

TEST_F(StandIns, BadRenderDataIsReportedByName) {
    auto diagnostics = Load(
        R"([{"name": "Sun", "components": [{"type": "Light", "lightType": "Area"}]},
            {"name": "Src", "components": [{"type": "AudioSource", "clip": "Missing"}]}])",
        R"([{"type": "Material", "name": "Sky", "floats": {"_Blend": "high"}}])");
    // One scene holds three separate faults: an unknown light type, a missing clip and text where
    // a number belongs. Three diagnostics show that loading goes on past the first.
    ASSERT_EQ(diagnostics.size(), 3u);
    // Searches the whole list, so the tests do not depend on the order of the reports.
    auto has = [&](const std::string& part) {
        for (auto& d : diagnostics)
            if (d.find(part) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(has("\"Directional\", \"Point\" or \"Spot\", found \"Area\""));
    EXPECT_TRUE(has("no asset named \"Missing\""));
    EXPECT_TRUE(has("floats._Blend"));
}

TEST_F(StandIns, MaterialPropertiesReadZeroUntilSet) {
    Material m;
    // An unset float reads 0, so only HasFloat tells it from one set to 0.
    EXPECT_EQ(m.GetFloat("_Fade"), 0.0f);
    EXPECT_FALSE(m.HasFloat("_Fade"));
    m.SetFloat("_Fade", 0.75f);
    m.SetColor("_Tint", Color::white());
    EXPECT_EQ(m.GetFloat("_Fade"), 0.75f);
    EXPECT_EQ(m.GetColor("_Tint"), Color::white());
}

TEST_F(StandIns, SourcesAndParticlesPlayOnEnableAndStopOnDisable) {
    // The components sit on children of Box, so switching Box alone shows that activity reaches
    // them through the parent.
    auto diagnostics = Load(
        R"([{"name": "Box", "children": [
              {"name": "Src", "components": [{"type": "AudioSource", "clip": "Loop"}]},
              {"name": "Quiet", "components": [{"type": "AudioSource", "clip": "Loop",
                                                "playOnAwake": false}]},
              {"name": "Fx", "components": [{"type": "ParticleSystem"}]}]}])",
        R"([{"type": "AudioClip", "name": "Loop"}])");
    ASSERT_TRUE(diagnostics.empty()) << diagnostics.front();
    AudioSource& src = world.Get<AudioSource>("/Box/Src");
    ParticleSystem& fx = world.Get<ParticleSystem>("/Box/Fx");
    EXPECT_TRUE(src.isPlaying());
    EXPECT_FALSE(world.Get<AudioSource>("/Box/Quiet").isPlaying());
    EXPECT_TRUE(fx.isPlaying());
    world.Get("/Box").SetActive(false);
    EXPECT_FALSE(src.isPlaying());
    EXPECT_FALSE(fx.isPlaying());
    world.Get("/Box").SetActive(true);
    EXPECT_TRUE(src.isPlaying());
    src.Stop();
    EXPECT_FALSE(src.isPlaying());
}

TEST_F(StandIns, ASourceAddedAtRunTimePlaysOnlyOnceItHasAClipAndGoesWhenDestroyed) {
    auto diagnostics = Load(R"([{"name": "Host"}])");
    ASSERT_TRUE(diagnostics.empty()) << diagnostics.front();
    GameObject& host = world.Get("/Host");
    AudioSource& added = host.AddComponent<AudioSource>();
    // No clip was set when the component was added, so neither adding it nor calling Play starts
    // it.
    EXPECT_FALSE(added.isPlaying());
    added.Play();
    EXPECT_FALSE(added.isPlaying());
    // The source is given this local's address, so the clip must outlast it; the source is
    // destroyed before the test ends.
    AudioClip clip;
    added.clip = &clip;
    added.Play();
    EXPECT_TRUE(added.isPlaying());
    // The handle turns false once its source is gone, which the plain reference cannot show.
    Ref<AudioSource> handle = added;
    Destroy(&added);
    // A second Destroy of the same component must do no harm; the removal is checked after one
    // frame.
    Destroy(&added);
    world.StepFrames(1);
    EXPECT_FALSE(handle);
    EXPECT_EQ(host.GetComponent<AudioSource>(), nullptr);
}

TEST_F(StandIns, VolumesStayWithinZeroAndOne) {
    AudioSource source;
    for (auto [in, out] : std::vector<std::pair<float, float>>{{-1, 0}, {0.3f, 0.3f}, {2, 1}}) {
        source.SetVolume(in);
        EXPECT_EQ(source.volume(), out) << in;
        AudioListener::SetVolume(in);
        EXPECT_EQ(AudioListener::volume(), out) << in;
    }
}

TEST_F(StandIns, QualityLevelsAreClampedToTheNames) {
    // Six names give levels 0 to 5, so 9 ends at 5 and -1 at 0.
    ASSERT_EQ(QualitySettings::names().size(), 6u);
    QualitySettings::SetQualityLevel(2);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    QualitySettings::SetQualityLevel(9);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
    QualitySettings::SetQualityLevel(-1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
}

TEST_F(StandIns, ProcessWideStateIsResetBetweenWorlds) {
    // Each value is moved off its default first, or the checks after the reset would prove
    // nothing.
    RenderSettings::fog = true;
    RenderSettings::ambientSkyColor = Color::white();
    AudioListener::SetVolume(0.2f);
    QualitySettings::SetQualityLevel(1);
    engine::testing::World::ResetStatics();
    EXPECT_FALSE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::ambientSkyColor, RenderSettings::kDefaultAmbientSkyColor);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
}

} // namespace
