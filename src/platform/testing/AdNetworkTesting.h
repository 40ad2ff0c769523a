#pragma once

#include "platform/services/AdNetwork.h"

#include <vector>

namespace engine {

// The tests' controls of the simulated ad network, kept out of the game's reach: the game links
// no part of the test harness.
class AdNetworkTesting {
public:
    // In manual mode nothing happens by itself: loads and initialisations wait for the test,
    // and a show only marks the advert shown. Set it before the game uses the network.
    static void SetManual(bool manual);
    [[nodiscard]] static std::vector<PendingLoad> PendingLoads();
    // Load id of the oldest pending load of the format; 0 if none.
    [[nodiscard]] static int FindPendingLoad(AdFormat format);
    // These queue the delivery on the network's thread and return at once; AdNetwork::WaitIdle
    // waits for it. False (nothing queued) when the target is unknown or does not apply.
    static bool CompleteInitialization();
    // Returns the id of the new advert (or of the banner view); 0 when no such load is pending.
    static int CompleteLoad(int loadId);
    static bool FailLoad(int loadId, AdError error);
    static bool FireEvent(int adId, AdEvent event);
    static bool FireFailedToShow(int adId, AdError error);
    static bool FirePaid(int adId, AdValue value);
    // Only for a shown rewarded or rewarded-interstitial advert.
    static bool GrantReward(int adId, Reward reward);
    // The advert can no longer be shown (CanShowAd false); a show then fails.
    static bool Expire(int adId);
};

} // namespace engine
