#pragma once

#include "Script/EventsManager.h"
#include "Script/Hit.h"
#include "Script/LevelsTT.h"

#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/testing/World.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gameplay_test {

// The shipped gameplay scene with the persistent advert manager beside it, as the boot scene
// leaves it. The ad network is manual: nothing loads unless a test says so.
class GameplayTest : public ::testing::Test {
protected:
    GameplayTest();

    // Loads "FarmerGamePlay" for a level number and runs its first frame (the start-up pass).
    void Play(int level, float timeScale = 1.0f) {
        LevelsTT::LevelNo = level;
        engine::Time::timeScale = timeScale;
        ASSERT_TRUE(world_.LoadScene("FarmerGamePlay"));
        world_.ClearLog();
        world_.StepFrames(1);
    }

    [[nodiscard]] EventsManager& director() const { return *EventsManager::instance; }
    [[nodiscard]] engine::GameObject& Get(const std::string& path) const {
        return world_.Get(path);
    }
    [[nodiscard]] bool Active(const std::string& path) const {
        return world_.Get(path).activeInHierarchy();
    }
    [[nodiscard]] std::vector<std::string> Errors() const {
        return world_.Messages(engine::LogLevel::Error);
    }
    // Info lines written by game code, in order.
    [[nodiscard]] std::vector<std::string> Infos() const {
        return world_.Messages(engine::LogLevel::Info);
    }
    // Interstitial requests so far: each is a show of a loaded advert or a new load.
    // The manager asks for one load at a time, so a test that requests twice lets the first
    // load complete between the two.
    [[nodiscard]] static int InterstitialRequests();
    void CompleteInterstitialLoad();
    // Real seconds of frames at the current time scale.
    void Advance(double seconds) { world_.Advance(seconds); }
    // Frames of the fixed 20 ms.
    void Frames(int n) { world_.StepFrames(n); }
    [[nodiscard]] bool Self(const std::string& path) const { return world_.Get(path).activeSelf(); }
    // Where a placement put an object: exactly the marker's pose.
    void ExpectAt(const std::string& path, const std::string& marker) const {
        const auto& t = world_.Get(path).transform();
        const auto& m = world_.Get(marker).transform();
        EXPECT_EQ(t.position(), m.position()) << path << " at " << marker;
        EXPECT_EQ(t.rotation(), m.rotation()) << path << " turned as " << marker;
    }
    template <class T> [[nodiscard]] T& Comp(const std::string& path) const {
        return world_.Get<T>(path);
    }

    engine::testing::World world_;
};

} // namespace gameplay_test
