/*
 * Checks what the gameplay scene's buttons do, either by clicking a button at its scene path or by
 * calling the director's method directly. Every test first loads a level through Play, which also
 * runs the start-up frame, and then reads the result from scene objects, stored preferences, the
 * time scale or the ad log. A requested scene load takes effect in a later frame, so tests that
 * leave the level step frames before they look at the new scene.
 */
#include "GameplayFixture.h"

#include "platform/audio/AudioListener.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/vehicle/SteeringMode.h"

#include <gmock/gmock.h>

using namespace engine;
using ::testing::ElementsAre;

namespace gameplay_test {
namespace {

class Buttons : public GameplayTest {
protected:
    // Panels' buttons click only while their panel is up.
    void Tap(const std::string& path) {
        // The assertion returns from Tap alone, so after a failure here the calling test carries
        // on without the click having happened.
        ASSERT_TRUE(Active(path)) << path;
        Comp<Button>(path).Click();
    }
    void OpenPause() { Get("/UI/PausePanel").SetActive(true); }
    // The order is touch, wheel, tilt, which is the stored "Controllss" number minus one: a stored
    // 2 lights entry 1, the wheel.
    [[nodiscard]] std::vector<bool> Highlights() const {
        return {Self("/UI/PausePanel/Controls/TouchHighlight"),
                Self("/UI/PausePanel/Controls/WheelHighlight"),
                Self("/UI/PausePanel/Controls/TiltHighlight")};
    }
    // Runs the frame in which a requested load happens and the next one's start-up pass.
    void FinishLoad() { Frames(2); }
};

TEST_F(Buttons, NextLevelRaisesTheNumberUntilTheLastLevelThenGoesToTheMenu) {
    for (int level = 0; level <= 7; ++level) {
        // Number 7 has no level root, so level 6 is staged for it and the number is overwritten
        // below. From 5 the game reloads with 6; from 6 and from 7 the menu loads and the number
        // stays as it was.
        Play(level < 7 ? level : 6);
        LevelsTT::LevelNo = level;
        director().Nextt();
        FinishLoad();
        const bool last = level >= 6;
        EXPECT_EQ(SceneManager::GetActiveScene().name, last ? "Menu" : "FarmerGamePlay")
            << "from " << level;
        EXPECT_EQ(LevelsTT::LevelNo, last ? level : level + 1);
    }
}

TEST_F(Buttons, RestartKeepsTheNumberAndTheKeysAndStagesTheSameOpening) {
    Play(2);
    ASSERT_EQ(PlayerPrefs::GetInt("levelLL2"), 1);
    Time::timeScale = 0;
    // Tap refuses a button whose panel is hidden, so the panel has to be shown before Restart can
    // be clicked.
    Get("/UI/CompletePanel").SetActive(true);
    Tap("/UI/CompletePanel/Restart");
    world_.ClearLog();
    FinishLoad();
    EXPECT_EQ(LevelsTT::LevelNo, 2);
    EXPECT_EQ(PlayerPrefs::GetInt("levelLL2"), 1);
    EXPECT_EQ(Time::timeScale, 1.0f);
    // RacingPeople is switched on by the opening of level 2, so finding it active shows that the
    // reloaded scene staged the same level again.
    EXPECT_TRUE(Self("/Stage/RacingPeople"));
}

TEST_F(Buttons, HomeRequestsAnInterstitialBeforeTheMenuLoadsAndKeepsTheTimeScale) {
    Play(3);
    Time::timeScale = 0;
    director().Home();
    EXPECT_EQ(InterstitialRequests(), 1);
    // Home only requests the load, so the gameplay scene is still the active one here, with the
    // interstitial already counted.
    EXPECT_EQ(SceneManager::GetActiveScene().name, "FarmerGamePlay");
    // The menu arrives at the frame's end; its level select resets the scale when it starts.
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
    EXPECT_EQ(Time::timeScale, 0.0f);
    // The gameplay scene's published components went with it: a read throws, never dangles.
    EXPECT_THROW((void)*EventsManager::instance, NullReferenceError);
    EXPECT_THROW((void)*Hit::instance, NullReferenceError);
}

TEST_F(Buttons, PauseHoldsThePlayerVehicleAndResumeFreesItWhileTimeRuns) {
    Play(1); // the truck is the player's vehicle
    auto& truck = Comp<Rigidbody>("/Vehicles/Truck");
    // The starting drag of 500 matches neither 5 nor 0.01, so each value read below must have been
    // written by the pause or the resume.
    truck.drag = 500;
    director().PauseGame();
    EXPECT_TRUE(Self("/UI/PausePanel"));
    EXPECT_EQ(truck.drag, 5.0f);
    EXPECT_EQ(InterstitialRequests(), 1);
    // Pausing holds the truck through its drag and leaves the time scale at 1, so scaled waits
    // keep running behind the panel.
    EXPECT_EQ(Time::timeScale, 1.0f);
    director().ResumeGame();
    EXPECT_EQ(truck.drag, 0.01f);
    EXPECT_FALSE(Self("/UI/PausePanel"));
}

TEST_F(Buttons, PauseWithoutAPlayerVehicleStillOpensThePanel) {
    Play(4); // the garage: no player car is out
    director().PauseGame();
    EXPECT_TRUE(Self("/UI/PausePanel"));
    director().ResumeGame();
    EXPECT_FALSE(Self("/UI/PausePanel"));
    EXPECT_THAT(Errors(), ::testing::IsEmpty());
}

// ZeroTime starts a wait of one scaled second, which is 50 frames of 20 ms at scale 1. NormalTime
// does not cancel a wait that has already begun.
TEST_F(Buttons, ZeroTimeFreezesASecondLaterEvenAfterNormalTime) {
    Play(4);
    director().ZeroTime();
    Frames(10);
    director().NormalTime();
    EXPECT_EQ(Time::timeScale, 1.0f);
    // 10 + 39 = 49 frames, or 0.98 s, so the scale is still 1; the next frame completes the second
    // and freezes time.
    Frames(39);
    EXPECT_EQ(Time::timeScale, 1.0f);
    Frames(1);
    EXPECT_EQ(Time::timeScale, 0.0f);
    // While frozen a second call waits for the scale to rise.
    director().ZeroTime();
    // These 200 frames run at scale 0 and add nothing to the wait. Counting begins once NormalTime
    // raises the scale, so the freeze again falls on frame 50 after it.
    Frames(200);
    director().NormalTime();
    Frames(49);
    EXPECT_EQ(Time::timeScale, 1.0f);
    Frames(1);
    EXPECT_EQ(Time::timeScale, 0.0f);
}

TEST_F(Buttons, TheSteeringCycleStartsAtTheWheelAfterEachLoad) {
    // The second pass starts with the steering mode and the stored number that the first one left
    // behind, and still has to begin at the wheel.
    for (int load = 0; load < 2; ++load) {
        Play(1);
        OpenPause();
        PlayerPrefs::SetInt("Controllss", 1);
        const std::vector<std::tuple<SteeringMode, int, std::vector<bool>>> cycle = {
            {SteeringMode::SteeringWheel, 2, {false, true, false}},
            {SteeringMode::Tilt, 3, {false, false, true}},
            {SteeringMode::TouchScreen, 1, {true, false, false}},
            {SteeringMode::SteeringWheel, 2, {false, true, false}},
        };
        for (const auto& [mode, stored, highlights] : cycle) {
            Tap("/UI/PausePanel/Controls/Cycle");
            EXPECT_EQ(MobileSteering::mode(), mode);
            EXPECT_EQ(PlayerPrefs::GetInt("Controllss"), stored);
            EXPECT_EQ(Highlights(), highlights);
        }
        // Four taps give three lines, so at least one tap writes none. Play clears the log, which
        // keeps the count from adding up over the two loads.
        EXPECT_EQ(world_.CountLogged("steering"), 3);
        // An index outside the three modes changes nothing: the wheel from the fourth tap stays
        // selected and the index keeps its 7.
        director().index = 7;
        director().SetMobileController();
        EXPECT_EQ(MobileSteering::mode(), SteeringMode::SteeringWheel);
        EXPECT_EQ(director().index, 7);
    }
}

TEST_F(Buttons, TheMenuSteeringChoiceIgnoresNumbersOutsideTheThree) {
    Play(1);
    // The rows depend on their order, because an ignored number must keep what the row before it
    // set. Choice 2 selects tilt and stores 3, then 3 and -1 leave both alone. An accepted choice
    // is stored as itself plus one.
    const std::vector<std::tuple<int, SteeringMode, int>> table = {
        {2, SteeringMode::Tilt, 3},          {3, SteeringMode::Tilt, 3},
        {-1, SteeringMode::Tilt, 3},         {0, SteeringMode::TouchScreen, 1},
        {1, SteeringMode::SteeringWheel, 2},
    };
    for (const auto& [choice, mode, stored] : table) {
        director().SetMobileControllerMenu(choice);
        EXPECT_EQ(MobileSteering::mode(), mode) << choice;
        EXPECT_EQ(PlayerPrefs::GetInt("Controllss"), stored) << choice;
    }
    EXPECT_EQ(director().index, 1);
    // The menu variant leaves the highlights alone: touch is still lit although the mode is now
    // the wheel.
    EXPECT_EQ(Highlights(), (std::vector<bool>{true, false, false}));
}

TEST_F(Buttons, ControlBtnsShowsTheStoredChoiceAndLeavesAnAbsentOneAlone) {
    Play(1);
    director().ControlBtns();
    EXPECT_EQ(Highlights(), (std::vector<bool>{true, false, false}));
    // Each pair is a stored number and the highlight entry expected for it. The 9 names no mode
    // and comes after 1, so entry 0 is still the one expected; moving that row would change its
    // expected value.
    for (auto [stored, shown] : std::vector<std::pair<int, int>>{{3, 2}, {2, 1}, {1, 0}, {9, 0}}) {
        PlayerPrefs::SetInt("Controllss", stored);
        director().ControlBtns();
        std::vector<bool> expected(3, false);
        expected[static_cast<std::size_t>(shown)] = true;
        EXPECT_EQ(Highlights(), expected) << stored;
    }
}

TEST_F(Buttons, MusicPresetsMoveTheThreeSlidersAndTheVolumeWithThem) {
    Play(1);
    OpenPause(); // the volume slider starts with its panel
    // A frame has to pass after the panel opens so that the slider's start-up runs before the
    // presets move it.
    Frames(1);
    Tap("/UI/PausePanel/Sound/MusicOff");
    for (const char* s : {"Volume", "Music", "Effects"})
        EXPECT_EQ(Comp<Slider>(std::string("/UI/PausePanel/Sound/") + s).value(), 0.0f) << s;
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_TRUE(Self("/UI/PausePanel/Sound/SoundOff"));
    EXPECT_EQ(PlayerPrefs::GetInt("Volume00"), 1);
    Tap("/UI/PausePanel/Sound/MusicOn");
    for (const char* s : {"Volume", "Music", "Effects"})
        EXPECT_FLOAT_EQ(Comp<Slider>(std::string("/UI/PausePanel/Sound/") + s).value(), 0.7f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Sound_"), 0.7f);
    EXPECT_TRUE(Self("/UI/PausePanel/Sound/SoundOn"));
}

TEST_F(Buttons, LinksAreRecordedAndQuitIsRequested) {
    Play(1);
    OpenPause();
    Tap("/UI/PausePanel/Privacy");
    Tap("/UI/HudBar/MoreGames");
    // The addresses must appear in the order of the taps, with no others recorded.
    EXPECT_THAT(Application::openedURLs(), ElementsAre("https://play.example.com/privacy",
                                                       "https://play.example.com/farm-games"));
    Tap("/UI/PausePanel/Quit");
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(Buttons, TheHudAdvertButtonsOnlyRequestAnInterstitial) {
    Play(1);
    Tap("/UI/HudBar/FreeCoins");
    // The advert manager handles one load at a time, so without completing the first one the
    // second tap would not add a request and the count would stay at 1.
    CompleteInterstitialLoad();
    Tap("/UI/HudBar/Advert");
    EXPECT_EQ(InterstitialRequests(), 2);
    // The key must be absent altogether, so even a stored total of zero would fail here.
    EXPECT_FALSE(PlayerPrefs::HasKey("TotalCash"));
}

} // namespace
} // namespace gameplay_test
