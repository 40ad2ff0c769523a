/*
 * Gives the gameplay tests a world with an advert manager and a hand-driven ad network, and counts
 * or completes its interstitial requests.
 */
#include "GameplayFixture.h"

#include "platform/services/AdNetwork.h"
#include "platform/testing/AdNetworkTesting.h"

namespace gameplay_test {

GameplayTest::GameplayTest() {
    // Manual mode must come before the manager's scene, so that its first requests already wait
    // for the test.
    engine::AdNetworkTesting::SetManual(true);
    auto diagnostics = world_.LoadSceneText(
        R"({"objects": [{"name": "Ads", "components": [
             {"type": "AdmobAdManager", "interstitialAdID": "inter-1"}]}]})",
        "Boot", 0);
    EXPECT_TRUE(diagnostics.empty());
}

int GameplayTest::InterstitialRequests() {
    int n = 0;
    for (const auto& call : engine::AdNetwork::Calls())
        if (call.format == engine::AdFormat::Interstitial &&
            (call.kind == engine::AdCallKind::Load || call.kind == engine::AdCallKind::Show))
            ++n;
    return n;
}

void GameplayTest::CompleteInterstitialLoad() {
    ASSERT_TRUE(engine::AdNetwork::WaitIdle());
    int load = engine::AdNetworkTesting::FindPendingLoad(engine::AdFormat::Interstitial);
    ASSERT_NE(load, 0);
    engine::AdNetworkTesting::CompleteLoad(load);
    // The answer has to be through before the frame that acts on it.
    ASSERT_TRUE(engine::AdNetwork::WaitIdle());
    world_.StepFrames(1);
}

} // namespace gameplay_test
