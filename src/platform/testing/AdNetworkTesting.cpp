/*
 * Lets a test decide the outcome of loads, initialisations and advert events in the simulated ad
 * network. Each control takes the network's mutex, finds its target by id in the shared state and,
 * where a callback is due, posts it to the network's thread instead of calling it. The test
 * therefore gets its return value before the callback has necessarily run. A load leaves the
 * pending list when it is completed or failed, so it can be settled only once.
 */
#include "platform/testing/AdNetworkTesting.h"

#include "platform/services/internal/AdNetworkState.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

using detail::AdNetworkState;
using detail::NetworkState;

// The map holds weak pointers, so an id may still be listed after its advert is gone; the returned
// pointer keeps a found advert alive for the caller.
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
    // Moved out before the erase, which would destroy the callback along with the entry.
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
    // Post only queues, so no handler runs under state.mutex here. The captured pointer keeps the
    // advert alive until delivery.
    state.thread.Post([ad, call = std::move(call)] { AdNetworkAccess::Deliver(ad, call); });
    return true;
}

} // namespace

void AdNetworkTesting::SetManual(bool manual) {
    auto& state = NetworkState();
    std::lock_guard lock(state.mutex);
    // Changes the flag alone: loads already pending stay in the list.
    state.manual = manual;
}

std::vector<PendingLoad> AdNetworkTesting::PendingLoads() {
    auto& state = NetworkState();
    std::lock_guard lock(state.mutex);
    std::vector<PendingLoad> loads;
    for (const auto& op : state.pending)
        loads.push_back(op.load);
    return loads;
}

int AdNetworkTesting::FindPendingLoad(AdFormat format) {
    // Walks a copy, with the mutex already released, so the load found may be gone by the time its
    // id is used; CompleteLoad then returns 0 and FailLoad false.
    for (const auto& load : PendingLoads()) {
        if (load.format == format)
            return load.loadId;
    }
    return 0;
}

bool AdNetworkTesting::CompleteInitialization() {
    auto& state = NetworkState();
    std::lock_guard lock(state.mutex);
    if (state.pendingInits.empty())
        return false;
    // The callbacks are moved into the thread's queue and the list is cleared under the same lock,
    // so a second call finds nothing and returns false.
    for (auto& onComplete : state.pendingInits)
        state.thread.Post(std::move(onComplete));
    state.pendingInits.clear();
    return true;
}

int AdNetworkTesting::CompleteLoad(int loadId) {
    auto& state = NetworkState();
    std::lock_guard lock(state.mutex);
    auto op = TakePendingLocked(state, loadId);
    if (!op)
        return 0;
    // Only a weak pointer to the view travels with the task, so a waiting delivery does not keep
    // the banner alive. The id returned is that of the existing view.
    if (op->load.format == AdFormat::Banner) {
        state.thread.Post(
            [banner = op->banner] { AdNetworkAccess::DeliverBannerOutcome(banner, std::nullopt); });
        return op->load.bannerId;
    }
    // Created now and not on the network's thread, so that its id can be returned at once; the
    // task's capture holds the advert until it is delivered.
    auto ad = AdNetworkAccess::MakeAdLocked(state, op->load.format, op->load.unitId);
    state.thread.Post([deliver = std::move(op->deliver), ad] { deliver(ad, std::nullopt); });
    return ad->Id();
}

bool AdNetworkTesting::FailLoad(int loadId, AdError error) {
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
        // A failed full-screen load delivers a null advert with the error, the reverse of what
        // CompleteLoad sends.
        state.thread.Post([deliver = std::move(op->deliver), error = std::move(error)] {
            deliver(nullptr, error);
        });
    }
    return true;
}

bool AdNetworkTesting::FireEvent(int adId, AdEvent event) {
    return PostToAd(adId, [event](const FullScreenAdEvents& h) { CallEvent(h, event); });
}

bool AdNetworkTesting::FireFailedToShow(int adId, AdError error) {
    return PostToAd(adId, [error = std::move(error)](const FullScreenAdEvents& h) {
        if (h.failedToShow)
            h.failedToShow(error);
    });
}

bool AdNetworkTesting::FirePaid(int adId, AdValue value) {
    return PostToAd(adId, [value = std::move(value)](const FullScreenAdEvents& h) {
        if (h.paid)
            h.paid(value);
    });
}

bool AdNetworkTesting::GrantReward(int adId, Reward reward) {
    auto& state = NetworkState();
    std::lock_guard lock(state.mutex);
    auto ad = FindLiveAdLocked(state, adId);
    // The reward check needs the same lock as the lookup, which is why this does not go through
    // PostToAd.
    if (!ad || !AdNetworkAccess::HasRewardLocked(*ad))
        return false;
    state.thread.Post(
        [ad, reward = std::move(reward)] { AdNetworkAccess::DeliverReward(ad, reward); });
    return true;
}

bool AdNetworkTesting::Expire(int adId) {
    auto& state = NetworkState();
    std::lock_guard lock(state.mutex);
    auto ad = FindLiveAdLocked(state, adId);
    if (!ad)
        return false;
    // Takes effect before the call returns, with nothing posted, so there is no delivery to wait
    // for.
    AdNetworkAccess::ExpireLocked(*ad);
    return true;
}

} // namespace engine
