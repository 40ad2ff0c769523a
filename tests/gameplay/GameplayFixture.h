#pragma once

#include "AdsManager/AdmobAdManager.h"
#include "Script/EventsManager.h"
#include "Script/Hit.h"
#include "Script/LevelsTT.h"

#include "platform/core/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/AdNetwork.h"
#include "platform/testing/World.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gameplay_test {

// The shipped gameplay scene with the persistent advert manager beside it, as the boot scene
// leaves it. The ad network is manual: nothing loads unless a test says so.
class GameplayTest : public ::testing::Test {
protected:
    GameplayTest() {
        engine::AdNetwork::SetManual(true);
        auto diagnostics = world_.LoadSceneText(
            R"({"objects": [{"name": "Ads", "components": [
                 {"type": "AdmobAdManager", "interstitialAdID": "inter-1"}]}]})",
            "Boot", 0);
        EXPECT_TRUE(diagnostics.empty());
    }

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
    [[nodiscard]] static int InterstitialRequests() {
        int n = 0;
        for (const auto& call : engine::AdNetwork::Calls())
            if (call.format == engine::AdFormat::Interstitial &&
                (call.kind == engine::AdCallKind::Load || call.kind == engine::AdCallKind::Show))
                ++n;
        return n;
    }
    // Real seconds of frames at the current time scale.
    void Advance(double seconds) { world_.Advance(seconds); }

    engine::testing::World world_;
};

} // namespace gameplay_test
