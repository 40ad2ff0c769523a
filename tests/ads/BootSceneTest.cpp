/*
 * Plays the first scene with its shipped data and checks that the adverts load, that the remote
 * switches are applied and that the game moves on to the next scene.
 */
#include "AdsManager/AdmobAdManager.h"
#include "FirebaseRemoteConfigManager.h"

#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/RemoteConfig.h"
#include "platform/testing/World.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

using namespace engine;
using namespace std::chrono_literals;

namespace {

// The shipped first scene, played for 20 s with the network and remote configuration as they
// ship: the services get time to answer between half-seconds of game time.
TEST(BootSceneThreaded, TwentySecondsInitialiseAdvertsAndApplyTheShippedSwitches) {
    // The namespace is spelled out because gtest has a testing namespace too, and the short form
    // would be ambiguous.
    engine::testing::World world;
    ASSERT_TRUE(SceneManager::Check("Boot").empty());
    ASSERT_TRUE(world.LoadScene("Boot"));
    auto& panel = world.Get("/AdmobAdManager/NoNetPanel");
    EXPECT_FALSE(panel.activeSelf());

    for (int i = 0; i < 40; ++i) {
        world.Advance(0.5);
        ASSERT_TRUE(AdNetwork::WaitIdle());
        ASSERT_TRUE(RemoteConfig::DefaultInstance().WaitIdle(10s));
    }
    // Gives the main thread a frame for whatever the last waits finished.
    world.StepFrames(1);

    for (const char* line : {"startInit", "loading intersitial ad", "Loading the rewarded ad.",
                             "Loading the rewarded interstitial ad."})
        EXPECT_TRUE(world.Logged(line)) << line;
    for (const char* line :
         {"Interstitial ad loaded with response : ", "Rewarded ad loaded with response : ",
          "Rewarded interstitial ad loaded with response : "})
        EXPECT_TRUE(world.LoggedContaining(line)) << line;

    // The expected record is read from the source itself, so the test follows the shipped switches
    // when they change.
    std::ifstream in(RemoteConfig::DefaultSource());
    auto shipped = nlohmann::json::parse(in)["FarmingData"].get<std::string>();
    GameConfigData expected;
    ASSERT_TRUE(GameConfigData::FromJson(shipped, expected));
    EXPECT_EQ(FirebaseRemoteConfigManager::Instance->configData, expected);
    // The applied record is logged at error level, so that one line belongs here and any other
    // error fails the test.
    EXPECT_EQ(world.Messages(LogLevel::Error),
              std::vector<std::string>{"Firebase Config: " + expected.ToJson()});

    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1) << "the boot chain ran on";
    // The panel comes from the boot scene, yet the manager must still refer to the same object
    // after another scene has become active.
    EXPECT_EQ(&AdmobAdManager::instance->noNetPanel.Checked(), &panel);
    EXPECT_NE(AdmobAdManager::instance->_interstitialAd, nullptr);
}

} // namespace
