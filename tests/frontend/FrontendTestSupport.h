#pragma once

#include "AdsManager/AdmobAdManager.h"
#include "FirebaseRemoteConfigManager.h"
#include "platform/core/SceneManager.h"
#include "platform/services/AdNetwork.h"
#include "platform/testing/AdNetworkTesting.h"
#include "platform/testing/World.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace frontend_test {

using Json = nlohmann::json;

// A world whose first scene holds the two persistent managers, the ad network in manual mode
// (nothing loads by itself) and the remote switches as the test gives them, never fetched.
//
// Every advert request the game makes is noted with the game time of the frame it came in, as
// "interstitial@7000" (ms): an interstitial request, the top-left and top-right banners
// ("top-left", "top-right"), the bottom-left rectangle ("rectangle") and its hide
// ("hide-rectangle"). So that each interstitial request shows as a load of its own, the
// manager's busy flag is cleared between frames.
class FrontendTest : public ::testing::Test {
public:
    explicit FrontendTest(Json switches = Json::object()) {
        engine::AdNetworkTesting::SetManual(true);
        Json managers = {{"objects",
                          {{{"name", "AdmobAdManager"},
                            {"components",
                             {{{"type", "AdmobAdManager"},
                               {"noNetPanel", "/AdmobAdManager/NoNetPanel"},
                               {"wantToShowVideoAd", true},
                               {"wantToShowRewardedInterstitialAd", true}}}},
                            {"children", {{{"name", "NoNetPanel"}, {"active", false}}}}},
                           {{"name", "FirebaseRemoteConfigManager"},
                            {"components",
                             {{{"type", "FirebaseRemoteConfigManager"},
                               {"delayRemote", 1e9},
                               {"configData", std::move(switches)}}}}}}}};
        auto diagnostics = world.LoadSceneText(managers.dump(), "Boot", 0);
        EXPECT_TRUE(diagnostics.empty()) << diagnostics.front();
        world.StepFrames(1);
        noted_ = engine::AdNetwork::Calls().size();
    }

    // Builds a test scene from text on top of the managers; fails the test on a diagnostic.
    void Load(const std::string& text, const std::string& name = "Test") {
        auto diagnostics = world.LoadSceneText(text, name);
        ASSERT_TRUE(diagnostics.empty()) << diagnostics.front();
    }

    // Frames one at a time, noting the advert requests of each.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            Manager().isLoadingIntersitialAd = false;
            world.StepFrames(1);
            Note();
        }
    }
    void StepSeconds(double seconds) {
        Step(static_cast<int>(engine::SecondsToUs(seconds) / world.FrameUs()));
    }
    // Requests made outside a frame (a button pressed by the test) are noted at the clock now.
    void Press(const std::function<void()>& press) {
        Manager().isLoadingIntersitialAd = false;
        press();
        Note();
    }

    [[nodiscard]] std::vector<std::string> Requests() {
        Note();
        return requests_;
    }
    static AdmobAdManager& Manager() { return *AdmobAdManager::instance; }
    static GameConfigData& Switches() { return FirebaseRemoteConfigManager::Instance->configData; }
    [[nodiscard]] static int NowMs() { return static_cast<int>(engine::Time::ClockUs() / 1000); }
    [[nodiscard]] static std::string Scene() { return engine::SceneManager::GetActiveScene().name; }

    engine::testing::World world;

private:
    void Note() {
        auto calls = engine::AdNetwork::Calls();
        for (; noted_ < calls.size(); ++noted_) {
            const engine::AdCall& call = calls[noted_];
            if (call.kind == engine::AdCallKind::CreateBanner)
                positions_[call.objectId] = call.position;
            std::string what = Describe(call);
            if (!what.empty())
                requests_.push_back(what + "@" + std::to_string(NowMs()));
        }
    }
    [[nodiscard]] std::string Describe(const engine::AdCall& call) {
        using engine::AdCallKind;
        using engine::AdPosition;
        const bool interstitial = call.format == engine::AdFormat::Interstitial;
        if ((call.kind == AdCallKind::Load || call.kind == AdCallKind::Show) && interstitial)
            return "interstitial";
        if (call.kind != AdCallKind::CreateBanner && call.kind != AdCallKind::ShowBanner &&
            call.kind != AdCallKind::HideBanner)
            return "";
        std::string slot;
        switch (positions_[call.objectId]) {
        case AdPosition::TopLeft:
            slot = "top-left";
            break;
        case AdPosition::TopRight:
            slot = "top-right";
            break;
        case AdPosition::BottomLeft:
            slot = "rectangle";
            break;
        default:
            slot = "banner";
        }
        return call.kind == AdCallKind::HideBanner ? "hide-" + slot : slot;
    }

    std::size_t noted_ = 0;
    std::vector<std::string> requests_;
    std::map<int, engine::AdPosition> positions_;
};

// "what@ms".
inline std::string At(const std::string& what, int ms) {
    return what + "@" + std::to_string(ms);
}

} // namespace frontend_test
