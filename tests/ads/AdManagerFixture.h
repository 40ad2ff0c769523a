#pragma once

#include "AdsManager/AdmobAdManager.h"
#include "platform/core/Engine.h"
#include "platform/services/AdNetwork.h"
#include "platform/testing/AdNetworkTesting.h"
#include "platform/testing/World.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace ads_test {

using engine::AdCall;
using engine::AdCallKind;
using engine::AdFormat;
using Json = nlohmann::json;

// Every switch of the manager on, and a unit id per format.
inline Json FullFields() {
    return {{"interstitialAdID", "inter-1"}, {"appOpenAdID", "open-1"},
            {"rewardedVideoID", "reward-1"}, {"RewardeInterstitialAdID", "rinter-1"},
            {"wantToShowVideoAd", true},     {"wantToShowRewardedInterstitialAd", true},
            {"showAppOpenAd", true},         {"admobBannerIds", {"A", "B", "C"}}};
}

// A world with the ad network in manual mode: nothing loads or plays until the test says so.
class AdManagerTest : public ::testing::Test {
protected:
    AdManagerTest() { engine::AdNetworkTesting::SetManual(true); }

    // A scene with one manager on "/Ads" (its no-network panel "/Ads/NoNet", inactive; a null
    // "noNetPanel" leaves the field unset).
    AdmobAdManager& Build(Json fields = FullFields(), const std::string& object = "Ads") {
        fields["type"] = "AdmobAdManager";
        if (!fields.contains("noNetPanel"))
            fields["noNetPanel"] = "/" + object + "/NoNet";
        else if (fields["noNetPanel"].is_null())
            fields.erase("noNetPanel");
        Json root = {{"name", object},
                     {"components", Json::array({fields})},
                     {"children", Json::array({{{"name", "NoNet"}, {"active", false}}})}};
        Json scene = {{"objects", Json::array({root})}};
        auto diagnostics = world_.LoadSceneText(scene.dump(), "Scene" + object);
        EXPECT_TRUE(diagnostics.empty()) << diagnostics.front();
        return world_.Get<AdmobAdManager>("/" + object);
    }

    // What the network has queued reaches the manager's handlers, which run in the next frame.
    void Deliver() {
        ASSERT_TRUE(engine::AdNetwork::WaitIdle());
        world_.StepFrames(1);
    }
    void Initialise() {
        ASSERT_TRUE(engine::AdNetworkTesting::CompleteInitialization());
        Deliver();
    }
    // Completes the oldest pending load of the format; the new advert's (or view's) id.
    int Complete(AdFormat format) {
        int load = engine::AdNetworkTesting::FindPendingLoad(format);
        EXPECT_NE(load, 0) << "no pending load of " << engine::AdFormatName(format);
        int id = engine::AdNetworkTesting::CompleteLoad(load);
        Deliver();
        return id;
    }
    void Fail(AdFormat format, const std::string& message) {
        int load = engine::AdNetworkTesting::FindPendingLoad(format);
        EXPECT_TRUE(
            engine::AdNetworkTesting::FailLoad(load, {engine::AdErrorCode::NoFill, message}));
        Deliver();
    }
    void Fire(int adId, engine::AdEvent event) {
        EXPECT_TRUE(engine::AdNetworkTesting::FireEvent(adId, event));
        Deliver();
    }

    [[nodiscard]] static std::vector<AdCall> Calls(AdCallKind kind,
                                                   std::optional<AdFormat> format = {}) {
        std::vector<AdCall> out;
        for (auto& call : engine::AdNetwork::Calls())
            if (call.kind == kind && (!format || call.format == *format))
                out.push_back(call);
        return out;
    }
    [[nodiscard]] static int Count(AdCallKind kind, std::optional<AdFormat> format = {}) {
        return static_cast<int>(Calls(kind, format).size());
    }
    // The advert or view of each call of the kind, in order.
    [[nodiscard]] static std::vector<int> ObjectIds(AdCallKind kind) {
        std::vector<int> out;
        for (auto& call : Calls(kind))
            out.push_back(call.objectId);
        return out;
    }
    [[nodiscard]] static std::vector<std::string> UnitIds(AdCallKind kind,
                                                          std::optional<AdFormat> format = {}) {
        std::vector<std::string> out;
        for (auto& call : Calls(kind, format))
            out.push_back(call.unitId);
        return out;
    }

    // Log lines of the test from `from` on.
    [[nodiscard]] std::vector<std::string> LinesSince(std::size_t from) const {
        auto all = world_.Messages();
        return {all.begin() + static_cast<long>(std::min(from, all.size())), all.end()};
    }

    engine::testing::World world_;
};

} // namespace ads_test
