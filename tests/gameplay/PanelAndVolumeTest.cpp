/*
 * Exercises the level-complete panel and the pause panel's volume slider inside a loaded level,
 * reaching both through scene paths. The tests act by activating an object or moving the slider,
 * then read the results back from PlayerPrefs, AudioListener and the label texts. Both parts meet
 * in the listener's volume. The slider also keeps its value under the "Sound_" key, so a stored
 * value has to be in place before the panel that starts the slider is opened.
 */
#include "GameplayFixture.h"

#include "platform/audio/AudioListener.h"
#include "platform/ui/Slider.h"

#include <gmock/gmock.h>

#include <limits>

using namespace engine;

namespace gameplay_test {
namespace {

class CompletePanel : public GameplayTest {
protected:
    void Show(bool on) { Get("/UI/CompletePanel").SetActive(on); }
};

TEST_F(CompletePanel, EachShowingPaysFiveHundredAndTheLabelFollowsNextFrame) {
    Play(1);
    EXPECT_EQ(Comp<Text>("/UI/HudBar/Coins").text, "0");
    Show(true);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), 500);
    EXPECT_EQ(Comp<Text>("/UI/HudBar/Coins").text, "0");
    Frames(1);
    EXPECT_EQ(Comp<Text>("/UI/HudBar/Coins").text, "500");
    Show(false);
    Show(true);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), 1000);
}

TEST_F(CompletePanel, ThePaymentStopsAtTheIntMaximum) {
    Play(1);
    // The three starts are an exact fit, an addition that would overflow by 499, and a balance
    // with no room left.
    for (int start : {std::numeric_limits<int>::max() - 500, std::numeric_limits<int>::max() - 1,
                      std::numeric_limits<int>::max()}) {
        PlayerPrefs::SetInt("TotalCash", start);
        Show(false);
        Show(true);
        EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), std::numeric_limits<int>::max()) << start;
    }
}

TEST_F(CompletePanel, KeepsTheGameSilentEveryHalfSecondAndHidingRestoresFullVolume) {
    Play(1);
    // A stored 0.3 tells two sources apart: hiding the panel has to bring back 1, not the player's
    // saved volume.
    PlayerPrefs::SetFloat("Sound_", 0.3f);
    Show(true);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    AudioListener::SetVolume(0.8f);
    // A frame is 20 ms, so 24 frames make 0.48 s and the 25th reaches the half second at which the
    // panel mutes again.
    Frames(24);
    EXPECT_EQ(AudioListener::volume(), 0.8f);
    Frames(1);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    AudioListener::SetVolume(0.8f);
    Frames(25);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    // Frozen time holds the repeating call.
    Time::timeScale = 0;
    AudioListener::SetVolume(0.8f);
    Frames(100);
    EXPECT_EQ(AudioListener::volume(), 0.8f);
    Show(false);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
}

class VolumeSlider : public GameplayTest {
protected:
    // Starts the slider's component with the pause panel, as the player opens it.
    void Open() {
        Get("/UI/PausePanel").SetActive(true);
        Frames(1);
    }
    Slider& slider() { return Comp<Slider>("/UI/PausePanel/Sound/Volume"); }
    bool SoundOn() { return Self("/UI/PausePanel/Sound/SoundOn"); }
    bool SoundOff() { return Self("/UI/PausePanel/Sound/SoundOff"); }
};

TEST_F(VolumeSlider, AStoredValueIsAppliedAtStart) {
    PlayerPrefs::SetFloat("Sound_", 0.4f);
    Play(1);
    Open();
    EXPECT_FLOAT_EQ(slider().value(), 0.4f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.4f);
    EXPECT_TRUE(SoundOn());
    EXPECT_FALSE(SoundOff());
    EXPECT_EQ(Comp<Text>("/UI/PausePanel/Sound/VolumeText").text, "40%");
}

TEST_F(VolumeSlider, AStoredZeroCountsAsNoValueAndSetsFullVolume) {
    PlayerPrefs::SetFloat("Sound_", 0.0f);
    Play(1);
    slider().SetValueWithoutNotify(0.5f); // a slider that is not at 1 moves and reports it
    Open();
    EXPECT_EQ(slider().value(), 1.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("Sound_"), 1.0f);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_TRUE(SoundOn());
}

TEST_F(VolumeSlider, NoValueAndTheSliderAlreadyFullChangesNothing) {
    Play(1);
    // The 0.25 is a marker: a slider already at 1 raises no change event, so nothing may overwrite
    // it or create the key.
    AudioListener::SetVolume(0.25f);
    Open();
    EXPECT_FALSE(PlayerPrefs::HasKey("Sound_"));
    EXPECT_EQ(AudioListener::volume(), 0.25f);
    EXPECT_TRUE(SoundOn()); // as the scene set the indicators
}

TEST_F(VolumeSlider, MovingTheSliderStoresAppliesAndSwitchesTheIndicators) {
    Play(1);
    Open();
    struct Move {
        float to;
        float stored;
        bool on;
    };
    // Moves out of range are clamped before they are stored, 1.7 to 1 and -3 to 0. The slider goes
    // from 1 to 0.5, 0, 1 and 0, a different value at each row, since an unchanged one would raise
    // no event.
    for (const Move& m : std::vector<Move>{
             {0.5f, 0.5f, true}, {0.0f, 0.0f, false}, {1.7f, 1.0f, true}, {-3.0f, 0.0f, false}}) {
        slider().SetValue(m.to);
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Sound_"), m.stored) << m.to;
        EXPECT_FLOAT_EQ(AudioListener::volume(), m.stored) << m.to;
        EXPECT_EQ(SoundOn(), m.on) << m.to;
        EXPECT_EQ(SoundOff(), !m.on) << m.to;
    }
    // The same value again raises nothing: the store is left as it is.
    PlayerPrefs::SetFloat("Sound_", 0.9f);
    slider().SetValue(0.0f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Sound_"), 0.9f);
    EXPECT_THAT(Errors(), ::testing::IsEmpty());
}

} // namespace
} // namespace gameplay_test
