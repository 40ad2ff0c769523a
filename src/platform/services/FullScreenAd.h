#pragma once

#include "platform/services/AdTypes.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Handlers of a full-screen advert's events; members left empty are not called. All run on the
// ad network's thread.
struct FullScreenAdEvents {
    std::function<void()> opened{};
    std::function<void()> closed{};
    std::function<void(const AdError&)> failedToShow{};
    std::function<void(const AdValue&)> paid{};
    std::function<void()> impressionRecorded{};
    std::function<void()> clicked{};
};

using RewardCallback = std::function<void(const Reward&)>;

namespace detail {
struct AdKey {
    explicit AdKey() = default;
};
} // namespace detail

// A loaded interstitial, rewarded, rewarded-interstitial or app-open advert. The game holds it by
// shared_ptr; every member may be called from any thread. Once shown, destroyed or expired it
// can no longer be shown.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    FullScreenAd(detail::AdKey, int id, AdFormat format, std::string unitId);
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;
    virtual ~FullScreenAd() = default;

    [[nodiscard]] int Id() const { return id_; }
    [[nodiscard]] AdFormat Format() const { return format_; }
    [[nodiscard]] const std::string& UnitId() const { return unitId_; }
    [[nodiscard]] const std::string& GetResponseInfo() const { return responseInfo_; }

    [[nodiscard]] bool CanShowAd() const;
    // Adds handlers; several sets may be added.
    void Subscribe(FullScreenAdEvents events);
    // Drops the advert: it cannot be shown and no further event or reward of it is delivered.
    void Destroy();

protected:
    void ShowWith(RewardCallback onReward);

private:
    friend struct AdNetworkAccess;

    const int id_;
    const AdFormat format_;
    const std::string unitId_;
    const std::string responseInfo_;
    // Guarded by the network's lock.
    bool shown_ = false;
    bool destroyed_ = false;
    bool expired_ = false;
    std::vector<FullScreenAdEvents> handlers_;
    RewardCallback onReward_;
};

template <class Ad>
using AdLoadCallback = std::function<void(std::shared_ptr<Ad> ad, std::optional<AdError> error)>;

// Loads run on the network: the completion comes on its thread, once, with either an advert or
// an error.
class InterstitialAd final : public FullScreenAd {
public:
    using FullScreenAd::FullScreenAd;
    static void Load(std::string unitId, const AdRequest& request,
                     AdLoadCallback<InterstitialAd> completion);
    void Show() { ShowWith(nullptr); }
};

class AppOpenAd final : public FullScreenAd {
public:
    using FullScreenAd::FullScreenAd;
    static void Load(std::string unitId, const AdRequest& request,
                     AdLoadCallback<AppOpenAd> completion);
    void Show() { ShowWith(nullptr); }
};

// The reward callback runs on the network's thread once for each reward the shown advert grants.
class RewardedAd final : public FullScreenAd {
public:
    using FullScreenAd::FullScreenAd;
    static void Load(std::string unitId, const AdRequest& request,
                     AdLoadCallback<RewardedAd> completion);
    void Show(RewardCallback onReward) { ShowWith(std::move(onReward)); }
};

class RewardedInterstitialAd final : public FullScreenAd {
public:
    using FullScreenAd::FullScreenAd;
    static void Load(std::string unitId, const AdRequest& request,
                     AdLoadCallback<RewardedInterstitialAd> completion);
    void Show(RewardCallback onReward) { ShowWith(std::move(onReward)); }
};

} // namespace engine
