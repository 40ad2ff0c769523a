/*
 * Enters the parking-jam scene the way the menu does and checks level staging, the win, the
 * buttons, screen orientation and banner sizes. Enter first loads the persistent ad and switch
 * managers, sets the interstitial switch and then loads the mode; Load alone enters the mode again
 * with those managers still there. Progress passes between scene loads through the "Level"
 * preference, which counts from 0 while captions count from 1. Destroyed cars and scene changes
 * take effect at the end of a frame, so the tests step frames before they look.
 */
#include "Scripts/GameManager.h"
#include "AdCalls.h"
#include "AdsManager/AdmobAdManager.h"
#include "FirebaseRemoteConfigManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"
#include "platform/testing/World.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using engine::Screen;
using engine::ScreenOrientation;

// The shipped mode entered as from the menu: the two persistent managers of the first scene
// exist (the ad network answers nothing unless told), then "Mode2TrafficJam" loads.
class GameManagerTest : public ::testing::Test {
protected:
    // Has to run before Enter creates the ad manager, or its first requests would not be held
    // back.
    GameManagerTest() { parking_test::ListenToNoAdvert(); }

    void Enter(bool compinter = true) {
        auto diagnostics = world_.LoadSceneText(R"({"objects": [
            {"name": "Ads", "components": [{"type": "AdmobAdManager", "ShowTestAds": true}]},
            {"name": "Switches", "components": [{"type": "FirebaseRemoteConfigManager",
                                                 "delayRemote": 1000}]}
        ]})",
                                                "Boot", 0);
        // The message is evaluated only on failure, so front() is not called on an empty list.
        ASSERT_TRUE(diagnostics.empty()) << diagnostics.front();
        // Set between the two loads: the manager must exist by now, and the mode should find the
        // switch in place from its first frame.
        FirebaseRemoteConfigManager::Instance->configData.compinter = compinter;
        Load();
    }
    void Load() {
        ASSERT_TRUE(world_.LoadScene("Mode2TrafficJam"));
        world_.StepFrames(1);
    }
    // Looks the manager up afresh on each call, so after a reload it gives the new scene's object.
    // A reference kept across a reload would dangle.
    GameManager& Manager() { return world_.Get<GameManager>("/GameManager"); }
    [[nodiscard]] std::string Caption(const std::string& path) const {
        return world_.Get(path).GetComponent<engine::Text>()->text;
    }
    [[nodiscard]] static int Cars() {
        return static_cast<int>(GameObject::FindGameObjectsWithTag("Player").size());
    }
    // Every car but `keep` removed now.
    static void RemoveCars(int keep) {
        // Keeps the first `keep` cars in the order the search returns them. `keep` must not be
        // negative: the cast would make it huge and no car would go.
        auto cars = GameObject::FindGameObjectsWithTag("Player");
        for (std::size_t i = static_cast<std::size_t>(keep); i < cars.size(); ++i)
            engine::Destroy(cars[i]);
    }

    engine::testing::World world_;
};

TEST_F(GameManagerTest, FirstEntryStagesTheFirstLevelInPortrait) {
    Enter();
    EXPECT_NE(world_.Find("/ParkingLevel1(Clone)"), nullptr);
    EXPECT_EQ(Manager().CurrentLevel, 0);
    EXPECT_TRUE(world_.Get("/Canvas/GameUI/TutorialPanel").activeSelf());
    EXPECT_EQ(Caption("/Canvas/GameUI/LevelIndicator"), "LEVEL : 1");
    EXPECT_EQ(Caption("/Canvas/WinUI/GameWinText"), "1");
    EXPECT_EQ(Manager().TotalCars, 4);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    EXPECT_LT(Screen::width(), Screen::height());
    EXPECT_TRUE(Screen::autorotateToPortrait && Screen::autorotateToPortraitUpsideDown);
    EXPECT_FALSE(Screen::autorotateToLandscapeLeft || Screen::autorotateToLandscapeRight);
    EXPECT_EQ(GameManager::instance.get(), &Manager());
    // The top-left banner is asked for.
    EXPECT_TRUE(parking_test::TopLeftBannerRequested());
}

TEST_F(GameManagerTest, AmbientColourComesFromTheFirstFiveEntries) {
    Enter();
    // One entry could land on an allowed colour by luck, so the scene is loaded again and checked
    // twelve times.
    for (int load = 0; load < 12; ++load) {
        const auto& colors = Manager().color;
        const engine::Color ambient = engine::RenderSettings::ambientLight;
        bool found = false;
        for (int i = 0; i < 5; ++i)
            found = found || colors[i].ToColor() == ambient;
        EXPECT_TRUE(found) << "load " << load;
        EXPECT_NE(colors[5].ToColor(), ambient);
        Load();
    }
}

// `saved` is the stored zero-based level, `staged` the template expected for it, and `caption` the
// label, which is the saved number plus one.
struct StagedCase {
    int saved;
    const char* staged;
    const char* caption;
};

class SavedLevel : public GameManagerTest, public ::testing::WithParamInterface<StagedCase> {};

TEST_P(SavedLevel, SavedLevelPicksTheTemplateAndTheCaptionKeepsCounting) {
    // Stored before Enter, because the manager picks its level during start-up.
    PlayerPrefs::SetInt("Level", GetParam().saved);
    Enter();
    EXPECT_NE(world_.Find(std::string("/") + GetParam().staged + "(Clone)"), nullptr);
    EXPECT_EQ(Caption("/Canvas/GameUI/LevelIndicator"), GetParam().caption);
    EXPECT_FALSE(world_.Get("/Canvas/GameUI/TutorialPanel").activeSelf());
}

// The five templates repeat while the caption does not: 12 leaves 2 after division by 5, so
// ParkingLevel3 is staged under "LEVEL : 13". Negative numbers wrap upwards: -3 plus 5 is 2, the
// same template, with the caption at -2.
INSTANTIATE_TEST_SUITE_P(Table, SavedLevel,
                         ::testing::Values(StagedCase{2, "ParkingLevel3", "LEVEL : 3"},
                                           StagedCase{4, "ParkingLevel5", "LEVEL : 5"},
                                           StagedCase{5, "ParkingLevel1", "LEVEL : 6"},
                                           StagedCase{12, "ParkingLevel3", "LEVEL : 13"},
                                           StagedCase{-3, "ParkingLevel3", "LEVEL : -2"}));

TEST_F(GameManagerTest, NoTemplatesIsAnErrorAndTheRestStillStarts) {
    Enter();
    Manager().Levels.clear();
    // Cleared so that the message searched for can come from the second Start alone.
    world_.ClearLog();
    Manager().Start();
    EXPECT_TRUE(world_.LoggedContaining("no level templates"));
    EXPECT_EQ(Caption("/Canvas/GameUI/LevelIndicator"), "LEVEL : 1");
}

TEST_F(GameManagerTest, WinComesOneFrameAfterTheLastCarGoesAndRunsOnce) {
    Enter();
    RemoveCars(1);
    world_.StepFrames(1);
    ASSERT_EQ(Cars(), 1);
    // Read before the last car goes, as the log already holds the loads made on entry.
    const int loadsBefore = parking_test::InterstitialLoads();
    // The sink destroys the last car in a physics step: it is gone at the end of that frame.
    engine::Destroy(GameObject::FindGameObjectsWithTag("Player").front());
    EXPECT_FALSE(Manager().isActive);
    // In this frame the car still exists when the manager looks, and it is removed at the end. The
    // win therefore falls in the next frame, which finds no cars.
    world_.StepFrames(1);
    EXPECT_FALSE(world_.Get("/Canvas/WinUI").activeSelf());
    EXPECT_EQ(Cars(), 0);
    world_.StepFrames(1);
    EXPECT_TRUE(Manager().isActive);
    EXPECT_TRUE(Manager().LevelCompleted);
    EXPECT_TRUE(world_.Get("/Canvas/WinUI").activeSelf());
    EXPECT_FALSE(world_.Get("/Canvas/GameUI").activeSelf());
    EXPECT_TRUE(world_.Get<engine::ParticleSystem>("/Stars").isPlaying());
    // Ten more frames without cars: if the win ran again in each, the stored level would pass 1
    // and the loads would grow by more than one.
    world_.StepFrames(10);
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 1);
    EXPECT_EQ(parking_test::InterstitialLoads(), loadsBefore + 1);
}

TEST_F(GameManagerTest, WinWithTheSwitchOffAsksForNoAdvert) {
    Enter(false);
    const int loadsBefore = parking_test::InterstitialLoads();
    RemoveCars(0);
    // One frame for the cars to go and one for the manager to notice.
    world_.StepFrames(2);
    EXPECT_TRUE(Manager().isActive);
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 1);
    EXPECT_EQ(parking_test::InterstitialLoads(), loadsBefore);
}

TEST_F(GameManagerTest, RetryRestagesTheLevelBeforeAWinAndTheNextOneAfter) {
    Enter();
    // Nothing has been won yet, so the stored level is unchanged and the reload stages
    // ParkingLevel1 again.
    world_.Get<engine::Button>("/Canvas/GameUI/Retry").Click();
    world_.StepFrames(2);
    EXPECT_NE(world_.Find("/ParkingLevel1(Clone)"), nullptr);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    RemoveCars(0);
    world_.StepFrames(2);
    // The win stored level 1, so the same kind of reload now stages the second template with the
    // caption 2.
    world_.Get<engine::Button>("/Canvas/WinUI/Next").Click();
    world_.StepFrames(2);
    EXPECT_NE(world_.Find("/ParkingLevel2(Clone)"), nullptr);
    EXPECT_EQ(Caption("/Canvas/GameUI/LevelIndicator"), "LEVEL : 2");
    EXPECT_FALSE(Manager().isActive);
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 1);
}

TEST_F(GameManagerTest, HomeGoesBackToTheMenuInLandscape) {
    Enter();
    world_.Get<engine::Button>("/Canvas/GameUI/Home").Click();
    world_.StepFrames(1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Menu");
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_GT(Screen::width(), Screen::height());
    EXPECT_FALSE(Screen::autorotateToPortrait || Screen::autorotateToPortraitUpsideDown);
    EXPECT_TRUE(Screen::autorotateToLandscapeLeft && Screen::autorotateToLandscapeRight);
}

// Adaptive banners are "for the current orientation": the one the mode has turned the screen to.
TEST_F(GameManagerTest, AdaptiveBannerIsSizedForPortraitInTheModeAndLandscapeAfterIt) {
    Enter();
    // The size is fixed when the banner is asked for, so one is requested in the mode and another
    // after the menu has turned the screen back.
    AdmobAdManager::instance->ShowAdmobAdpativeBannerTop();
    const auto inMode = parking_test::NewestAdaptiveBanner();
    Manager().LoadMenu();
    world_.StepFrames(1);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "Menu");
    AdmobAdManager::instance->ShowAdmobAdpativeBannerTop();
    const auto inMenu = parking_test::NewestAdaptiveBanner();

    // The last check compares the two height-to-width ratios by cross-multiplying, because
    // dividing the integers would round both down to 0.
    const auto sides = parking_test::DeviceScreenSides();
    EXPECT_EQ(inMode.width, sides.shortSide) << "full width standing up is the short side";
    EXPECT_EQ(inMenu.width, sides.longSide) << "full width lying down is the long side";
    // Standing up, a banner takes a larger share of its width in height.
    EXPECT_GT(inMode.height * inMenu.width, inMenu.height * inMode.width);
}

} // namespace
