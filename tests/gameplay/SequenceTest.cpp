#include "GameplayFixture.h"

#include "platform/character/Health.h"
#include "platform/render/Camera.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace engine;

namespace gameplay_test {
namespace {

// The win and death sequences at a time scale: a scale of 0 holds them, and once raised to 1
// they run their scaled waits from where they stood.
class Sequence : public GameplayTest, public ::testing::WithParamInterface<float> {
protected:
    // Frames of 20 ms in which `seconds` of scaled time pass at the scale under test.
    [[nodiscard]] int FramesFor(double seconds) const {
        return static_cast<int>(std::lround(seconds / (0.02 * scale_)));
    }
    // A scale of 0 holds the sequence for a while, then the test goes on at 1.
    void HoldIfFrozen(const std::function<void()>& unchanged) {
        scale_ = GetParam();
        Time::timeScale = scale_;
        if (scale_ != 0.0f)
            return;
        Frames(600);
        unchanged();
        scale_ = 1.0f;
        Time::timeScale = 1.0f;
    }
    // Both sequences switch to the character camera 3 s after they begin.
    void ExpectCharacterCameraAfter3s() {
        Frames(FramesFor(3) - 1);
        EXPECT_FALSE(Self("/Cameras/ChrCam"));
        Frames(1);
        EXPECT_TRUE(Self("/Cameras/ChrCam"));
        EXPECT_FALSE(Comp<Camera>("/OnFoot/Camera").enabled());
    }
    void KillEnemy(int i) { Comp<Health>("/Level5/Mafia/Enemy" + std::to_string(i)).Kill(); }

    float scale_ = 1.0f;
};

TEST_P(Sequence, TheFourthKillWinsTheGangFightWithoutStoringAKey) {
    Play(5);
    for (int i = 0; i < 3; ++i) {
        KillEnemy(i);
        Frames(1);
    }
    KillEnemy(3);
    Frames(1);
    EXPECT_EQ(director().enemyDie, 5);
    const int before = InterstitialRequests();
    HoldIfFrozen([&] { EXPECT_FALSE(Self("/Cameras/ChrCam")); });

    ExpectCharacterCameraAfter3s();
    Frames(FramesFor(3) - 1);
    EXPECT_FALSE(Self("/UI/Victory"));
    Frames(1);
    EXPECT_TRUE(Self("/UI/Victory"));
    EXPECT_EQ(InterstitialRequests(), before + 1);
    Frames(FramesFor(4) - 1);
    EXPECT_FALSE(Self("/UI/CompletePanel"));
    Frames(1);
    EXPECT_TRUE(Self("/UI/CompletePanel"));
    EXPECT_FALSE(PlayerPrefs::HasKey("levelLL5"));
    EXPECT_THAT(Errors(), ::testing::IsEmpty());
}

TEST_P(Sequence, ThePlayersDeathReloadsTheSameLevelTenSecondsLater) {
    Play(5);
    director().PlayerDie();
    HoldIfFrozen([&] { EXPECT_FALSE(Self("/Cameras/ChrCam")); });
    const Ref<EventsManager> first = EventsManager::instance;

    ExpectCharacterCameraAfter3s();
    Frames(FramesFor(3) - 1);
    EXPECT_FALSE(Self("/UI/Loser"));
    Frames(1);
    EXPECT_TRUE(Self("/UI/Loser"));
    Frames(FramesFor(4) - 1);
    EXPECT_TRUE(first) << "reloaded too early";
    world_.ClearLog();
    Frames(2); // the reload at the end of the frame, then the new director's start
    EXPECT_FALSE(first) << "not reloaded";
    EXPECT_TRUE(EventsManager::instance);
    EXPECT_EQ(LevelsTT::LevelNo, 5);
    EXPECT_THAT(Infos(), ::testing::Contains("L6"));
    EXPECT_FALSE(Self("/UI/Loser"));
}

INSTANTIATE_TEST_SUITE_P(TimeScales, Sequence, ::testing::Values(1.0f, 0.5f, 0.0f, 2.0f),
                         [](const auto& info) {
                             return "Scale" + std::to_string(static_cast<int>(info.param * 10));
                         });

class GangFight : public GameplayTest {
protected:
    void Kill(int i) { Comp<Health>("/Level5/Mafia/Enemy" + std::to_string(i)).Kill(); }
};

TEST_F(GangFight, TwoKillsInOneFrameStillWinAndLaterKillsStartNothing) {
    Play(5);
    Kill(0);
    Kill(1);
    Frames(1);
    Kill(2);
    Kill(3); // 2 to 4 without a frame between
    Frames(1);
    EXPECT_EQ(director().enemyDie, 5);
    director().EnemyCount();
    director().EnemyCount();
    Frames(1);
    EXPECT_EQ(director().enemyDie, 7);
    Advance(10);
    EXPECT_TRUE(Self("/UI/CompletePanel"));
    // One sequence only: one interstitial at its victory step.
    EXPECT_EQ(InterstitialRequests(), 1);
}

TEST_F(GangFight, ADeathDuringTheWinStillReloadsAfterThePanelOpens) {
    Play(5);
    for (int i = 0; i < 4; ++i)
        Kill(i);
    Frames(1); // the win begins
    Frames(100);
    director().PlayerDie(); // 2 s into the win
    const Ref<EventsManager> first = EventsManager::instance;
    Frames(300); // 6 s after the death
    EXPECT_TRUE(Self("/UI/Loser"));
    EXPECT_FALSE(Self("/UI/CompletePanel"));
    Frames(100); // 10 s into the win
    EXPECT_TRUE(Self("/UI/CompletePanel"));
    Frames(99);
    EXPECT_TRUE(first) << "reloaded too early";
    Frames(2); // 10 s after the death the scene reloads, and the new director starts
    EXPECT_FALSE(first) << "not reloaded";
    EXPECT_TRUE(EventsManager::instance);
    EXPECT_FALSE(Self("/UI/CompletePanel"));
}

TEST_F(GangFight, ThreeKillsWinNothing) {
    Play(5);
    for (int i = 0; i < 3; ++i)
        Kill(i);
    Advance(12);
    EXPECT_EQ(director().enemyDie, 3);
    EXPECT_FALSE(Self("/UI/Victory"));
}

TEST_F(GangFight, ASecondDeathDuringTheSequenceIsEndedByTheFirstReload) {
    Play(5);
    director().PlayerDie();
    Advance(2);
    director().PlayerDie();
    Frames(400 - 100 + 1); // 6 s after the first death the loss shows
    EXPECT_TRUE(Self("/UI/Loser"));
    const Ref<EventsManager> first = EventsManager::instance;
    Frames(100 + 1); // 10 s after the first death
    const Ref<EventsManager> second = EventsManager::instance;
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    Advance(5);
    EXPECT_TRUE(second) << "the second death reloaded again";
    EXPECT_FALSE(Self("/UI/Loser"));
}

} // namespace
} // namespace gameplay_test
