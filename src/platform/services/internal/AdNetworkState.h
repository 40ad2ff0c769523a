#pragma once

// Shared by the ad network's sources only.

#include "platform/services/AdNetwork.h"
#include "platform/services/ServiceThread.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <vector>

namespace engine {

namespace detail {

using FullScreenDelivery =
    std::function<void(std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error)>;

struct PendingOp {
    PendingLoad load;
    FullScreenDelivery deliver{};       // full-screen loads
    std::weak_ptr<BannerView> banner{}; // banner loads
};

struct AdNetworkState {
    std::mutex mutex; // guards this and the fields of every advert and banner view
    AdNetworkSettings settings;
    std::mt19937 rng{settings.seed};
    bool manual = false;
    std::vector<AdCall> calls;
    std::map<AdFormat, int> shown;
    std::vector<PendingOp> pending;
    std::vector<std::function<void()>> pendingInits;
    std::function<void(bool)> pauseHandler;
    std::map<int, std::weak_ptr<FullScreenAd>> ads;
    std::map<int, std::weak_ptr<BannerView>> banners;
    int nextObjectId = 1;
    int nextLoadId = 1;
    // Last: destroyed first at exit, so no task outlives the state it touches.
    ServiceThread thread{"ad network"};
};

AdNetworkState& NetworkState();

// With the lock held: whether a load gets an advert, by the fill rate.
[[nodiscard]] std::optional<AdError> DecideFillLocked(AdNetworkState& state);

// An error for a request that can never fill; nullopt when it can.
[[nodiscard]] std::optional<AdError> CheckRequest(const std::string& unitId);

// On the network's thread.
void DeliverAppPause(bool paused);

} // namespace detail

// The network's access to the private state of adverts and banner views.
struct AdNetworkAccess {
    // With the lock held.
    [[nodiscard]] static std::shared_ptr<FullScreenAd>
    MakeAdLocked(detail::AdNetworkState& state, AdFormat format, const std::string& unitId);
    [[nodiscard]] static bool IsLiveLocked(const FullScreenAd& ad);
    [[nodiscard]] static bool HasRewardLocked(const FullScreenAd& ad);
    static void ExpireLocked(FullScreenAd& ad);

    // On the network's thread, without the lock: each handler set of a live advert, in order.
    static void Deliver(const std::shared_ptr<FullScreenAd>& ad,
                        const std::function<void(const FullScreenAdEvents&)>& call);
    static void DeliverReward(const std::shared_ptr<FullScreenAd>& ad, const Reward& reward);
    static void DeliverBannerOutcome(const std::weak_ptr<BannerView>& view,
                                     const std::optional<AdError>& error);
};

void CallEvent(const FullScreenAdEvents& handlers, AdEvent event);

} // namespace engine
