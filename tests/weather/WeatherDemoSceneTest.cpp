/*
 * Loads the WeatherDemo scene by name, not a generated one, and walks through a full 354-second
 * pass, reading sky, rain, log and sound on the way. The waits add up, so changing one Advance
 * shifts the checks after it.
 */
#include "WeatherTestSupport.h"

#include "platform/core/SceneManager.h"
#include "platform/render/ParticleSystem.h"

using namespace engine;

namespace {

TEST(WeatherDemoScene, LoadsWithoutDiagnosticsAfterTheBootChain) {
    engine::testing::World world;
    EXPECT_EQ(SceneManager::Check("WeatherDemo"), std::vector<std::string>{});
    const auto& list = SceneManager::BuildList();
    // Stops the test before index 3 could be read from a shorter list.
    ASSERT_GE(list.size(), 4u);
    EXPECT_EQ(list[3], "WeatherDemo");
}

TEST(WeatherDemoScene, OnePassShowsEveryPhaseAndEndsWhereItBegan) {
    engine::testing::World world;
    ASSERT_TRUE(world.LoadScene("WeatherDemo"));
    world.StepFrames(1);
    auto sky = [] { return RenderSettings::skybox->name; };
    EXPECT_EQ(sky(), "SkyAfterNoon");
    world.Advance(80);
    EXPECT_EQ(sky(), "SkyEvening");
    // 130 s into the pass, five seconds after the rain is switched on.
    world.Advance(50);
    EXPECT_TRUE(world.Get("/Rain/RainNear").activeSelf());
    EXPECT_TRUE(world.Get<ParticleSystem>("/Rain/RainFar").isPlaying());
    world.Advance(40);
    EXPECT_EQ(sky(), "SkyMidNight");
    world.Advance(85);
    EXPECT_EQ(sky(), "SkyMorning");
    EXPECT_FALSE(world.Get("/Rain/RainNear").activeSelf());
    world.Advance(80);
    EXPECT_EQ(sky(), "SkyRain");
    world.Advance(19);
    EXPECT_EQ(sky(), "SkyAfterNoon");
    // The whole log is compared, so one extra message of any level fails the test.
    EXPECT_EQ(world.Messages(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(world.Get("/Weather").GetComponents<AudioSource>().size(), 1u);
    EXPECT_EQ(world.Get<AudioSource>("/Weather").clip->name, "AmbientRain");
}

} // namespace
