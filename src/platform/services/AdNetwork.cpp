#include "platform/services/AdNetworkState.h"

#include "platform/render/Screen.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace detail {

AdNetworkState& NetworkState() {
    static AdNetworkState state;
    return state;
}

std::optional<AdError> DecideFillLocked(AdNetworkState& state) {
    std::uniform_real_distribution<double> draw(0.0, 1.0);
    if (draw(state.rng) < state.settings.fillRate)
        return std::nullopt;
    return AdError{AdErrorCode::NoFill, state.settings.noFillMessage};
}

std::optional<AdError> CheckRequest(const std::string& unitId) {
    if (unitId.empty())
        return AdError{AdErrorCode::InvalidRequest, "Invalid request: the ad unit id is empty."};
    return std::nullopt;
}

void DeliverAppPause(bool paused) {
    std::function<void(bool)> handler;
    {
        auto& state = NetworkState();
        std::lock_guard lock(state.mutex);
        handler = state.pauseHandler;
    }
    if (handler)
        handler(paused);
}

} // namespace detail

namespace {

using detail::AdNetworkState;
using detail::NetworkState;

std::shared_ptr<FullScreenAd> FindLiveAdLocked(AdNetworkState& state, int adId) {
    auto it = state.ads.find(adId);
    if (it == state.ads.end())
        return nullptr;
    auto ad = it->second.lock();
    return ad && AdNetworkAccess::IsLiveLocked(*ad) ? ad : nullptr;
}

// Takes the pending load out of the list; nullopt when there is none of that id.
std::optional<detail::PendingOp> TakePendingLocked(AdNetworkState& state, int loadId) {
    auto it = std::find_if(state.pending.begin(), state.pending.end(),
                           [loadId](const auto& op) { return op.load.loadId == loadId; });
    if (it == state.pending.end())
        return std::nullopt;
    detail::PendingOp op = std::move(*it);
    state.pending.erase(it);
    return op;
}

// Queues the delivery of an event to a live advert; false if there is none of that id.
bool PostToAd(int adId, std::function<void(const FullScreenAdEvents&)> call) {
    auto& state = NetworkState();
    std::lock_guard lock(state.mutex);
    auto ad = FindLiveAdLocked(state, adId);
    if (!ad)
        return false;
    state.thread.Post([ad, call = std::move(call)] { AdNetworkAccess::Deliver(ad, call); });
    return true;
}

} // namespace

void AdNetwork::Initialize(std::function<void()> onComplete) {
    auto& state = NetworkState();
    std::lock_guard lock(state.mutex);
    state.calls.push_back({.kind = AdCallKind::Initialize});
    if (!onComplete)
        onComplete = [] {};
    if (state.manual)
        state.pendingInits.push_back(std::move(onComplete));
    else
        state.thread.Post(std::move(onComplete), state.settings.initLatency);
}

void AdNetwork::SetAppPauseHandler(std::function<void(bool paused)> handler) {
    auto& state = NetworkState();
    std::lock_guard lock(state.mutex);
    state.pauseHandler = std::move(handler);
}

AdNetworkSettings AdNetwork::Settings() {
    auto& state = NetworkState();
    std::lock_guard lock(state.mutex);
    return state.settings;
}

void AdNetwork::SetSettings(AdNetworkSettings settings) {
    auto& state = NetworkState();
    std::lock_guard lock(state.mutex);
    state.settings = std::move(settings);
    state.rng.seed(state.settings.seed);
}

int AdNetwork::ScreenWidthDp() {
    auto settings = Settings();
    return IsPortrait(Screen::orientation()) ? settings.screenShortSideDp
                                             : settings.screenLongSideDp;
}

bool AdNetwork::IsNetworkThread() {
    return NetworkState().thread.IsCurrent();
}

void AdNetwork::UseGameTime(bool gameTime, std::int64_t nowUs) {
    NetworkState().thread.UseGameTime(gameTime, nowUs);
}

void AdNetwork::CatchUp(std::int64_t nowUs) {
    NetworkState().thread.CatchUp(nowUs);
}

void AdNetwork::SetManual(bool manual) {
    auto& state = NetworkState();
    std::lock_guard lock(state.mutex);
    state.manual = manual;
}

std::vector<PendingLoad> AdNetwork::PendingLoads() {
    auto& state = NetworkState();
    std::lock_guard lock(state.mutex);
    std::vector<PendingLoad> loads;
    for (const auto& op : state.pending)
        loads.push_back(op.load);
    return loads;
}

int AdNetwork::FindPendingLoad(AdFormat format) {
    for (const auto& load : PendingLoads()) {
        if (load.format == format)
            return load.loadId;
    }
    return 0;
}

bool AdNetwork::CompleteInitialization() {
    auto& state = NetworkState();
    std::lock_guard lock(state.mutex);
    if (state.pendingInits.empty())
        return false;
    for (auto& onComplete : state.pendingInits)
        state.thread.Post(std::move(onComplete));
    state.pendingInits.clear();
    return true;
}

int AdNetwork::CompleteLoad(int loadId) {
    auto& state = NetworkState();
    std::lock_guard lock(state.mutex);
    auto op = TakePendingLocked(state, loadId);
    if (!op)
        return 0;
    if (op->load.format == AdFormat::Banner) {
        state.thread.Post(
            [banner = op->banner] { AdNetworkAccess::DeliverBannerOutcome(banner, std::nullopt); });
        return op->load.bannerId;
    }
    auto ad = AdNetworkAccess::MakeAdLocked(state, op->load.format, op->load.unitId);
    state.thread.Post([deliver = std::move(op->deliver), ad] { deliver(ad, std::nullopt); });
    return ad->Id();
}

bool AdNetwork::FailLoad(int loadId, AdError error) {
    auto& state = NetworkState();
    std::lock_guard lock(state.mutex);
    auto op = TakePendingLocked(state, loadId);
    if (!op)
        return false;
    if (op->load.format == AdFormat::Banner) {
        state.thread.Post([banner = op->banner, error = std::move(error)] {
            AdNetworkAccess::DeliverBannerOutcome(banner, error);
        });
    } else {
        state.thread.Post([deliver = std::move(op->deliver), error = std::move(error)] {
            deliver(nullptr, error);
        });
    }
    return true;
}

bool AdNetwork::FireEvent(int adId, AdEvent event) {
    return PostToAd(adId, [event](const FullScreenAdEvents& h) { CallEvent(h, event); });
}

bool AdNetwork::FireFailedToShow(int adId, AdError error) {
    return PostToAd(adId, [error = std::move(error)](const FullScreenAdEvents& h) {
        if (h.failedToShow)
            h.failedToShow(error);
    });
}

bool AdNetwork::FirePaid(int adId, AdValue value) {
    return PostToAd(adId, [value = std::move(value)](const FullScreenAdEvents& h) {
        if (h.paid)
            h.paid(value);
    });
}

bool AdNetwork::GrantReward(int adId, Reward reward) {
    auto& state = NetworkState();
    std::lock_guard lock(state.mutex);
    auto ad = FindLiveAdLocked(state, adId);
    if (!ad || !AdNetworkAccess::HasRewardLocked(*ad))
        return false;
    state.thread.Post(
        [ad, reward = std::move(reward)] { AdNetworkAccess::DeliverReward(ad, reward); });
    return true;
}

bool AdNetwork::Expire(int adId) {
    auto& state = NetworkState();
    std::lock_guard lock(state.mutex);
    auto ad = FindLiveAdLocked(state, adId);
    if (!ad)
        return false;
    AdNetworkAccess::ExpireLocked(*ad);
    return true;
}

bool AdNetwork::WaitIdle(Duration timeout) {
    return NetworkState().thread.WaitIdle(timeout);
}

std::vector<AdCall> AdNetwork::Calls() {
    auto& state = NetworkState();
    std::lock_guard lock(state.mutex);
    return state.calls;
}

void AdNetwork::ClearCalls() {
    auto& state = NetworkState();
    std::lock_guard lock(state.mutex);
    state.calls.clear();
}

std::map<AdFormat, int> AdNetwork::ShownCounts() {
    auto& state = NetworkState();
    std::lock_guard lock(state.mutex);
    return state.shown;
}

std::vector<int> AdNetwork::BannersOnScreen() {
    std::vector<std::shared_ptr<BannerView>> views;
    {
        auto& state = NetworkState();
        std::lock_guard lock(state.mutex);
        for (const auto& [id, weak] : state.banners) {
            if (auto view = weak.lock())
                views.push_back(std::move(view));
        }
    }
    std::vector<int> ids;
    for (const auto& view : views) {
        if (view->IsOnScreen())
            ids.push_back(view->Id());
    }
    return ids;
}

void AdNetwork::Reset() {
    auto& state = NetworkState();
    state.thread.Stop();
    std::vector<std::shared_ptr<FullScreenAd>> ads;
    std::vector<std::shared_ptr<BannerView>> views;
    std::vector<detail::PendingOp> pending;
    std::vector<std::function<void()>> pendingInits;
    std::function<void(bool)> pauseHandler;
    {
        std::lock_guard lock(state.mutex);
        for (const auto& [id, weak] : state.ads) {
            if (auto ad = weak.lock())
                ads.push_back(std::move(ad));
        }
        for (const auto& [id, weak] : state.banners) {
            if (auto view = weak.lock())
                views.push_back(std::move(view));
        }
        state.ads.clear();
        state.banners.clear();
        pending.swap(state.pending);
        pendingInits.swap(state.pendingInits);
        pauseHandler.swap(state.pauseHandler);
    }
    for (const auto& ad : ads)
        ad->Destroy();
    for (const auto& view : views)
        view->Destroy();
    std::lock_guard lock(state.mutex);
    state.calls.clear();
    state.shown.clear();
    state.manual = false;
    state.settings = {};
    state.rng.seed(state.settings.seed);
}

} // namespace engine
