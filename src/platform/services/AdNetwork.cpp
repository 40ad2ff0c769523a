/*
 * Holds the ad network's one shared state and the calls that configure, observe and reset it.
 * Settings, call record, live adverts and pending work sit behind a single mutex, while a service
 * thread delivers the callbacks. The registries hold weak pointers, so they keep no advert or view
 * alive. Code that must call a handler or a view collects it under the lock and calls it after the
 * release.
 */
#include "platform/services/internal/AdNetworkState.h"

#include "platform/render/Screen.h"

#include <utility>

namespace engine {

namespace detail {

AdNetworkState& NetworkState() {
    static AdNetworkState state;
    return state;
}

// The caller holds the lock, since the draw advances the shared generator. Draws lie in [0, 1) and
// the comparison is strict, so a rate of 1.0 fills each load and 0.0 fills none.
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
        // Copied here and called after the lock is released, so the handler can itself call
        // network methods that take the lock.
        handler = state.pauseHandler;
    }
    if (handler)
        handler(paused);
}

} // namespace detail

using detail::NetworkState;

void AdNetwork::Initialize(std::function<void()> onComplete) {
    auto& state = NetworkState();
    std::lock_guard lock(state.mutex);
    state.calls.push_back({.kind = AdCallKind::Initialize});
    // Calling an empty std::function throws, so a missing callback becomes one that does nothing.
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
    // Reseeds even when another setting changed, so the fill decisions start their sequence again
    // after each call.
    state.rng.seed(state.settings.seed);
}

int AdNetwork::ScreenWidthDp() {
    auto settings = Settings();
    // With the default sides this gives 411 in portrait and 891 otherwise.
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
    // IsOnScreen takes the lock itself, so the views are asked after it has been released.
    std::vector<int> ids;
    for (const auto& view : views) {
        if (view->IsOnScreen())
            ids.push_back(view->Id());
    }
    return ids;
}

void AdNetwork::Reset() {
    auto& state = NetworkState();
    // Stopped first, so that no delivery runs on the thread while the adverts and their handlers
    // are taken apart.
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
        // Swapped out rather than cleared, so the callbacks and their captures die at the end of
        // the function. The last lock is declared after these locals and is therefore released
        // before they are destroyed.
        pending.swap(state.pending);
        pendingInits.swap(state.pendingInits);
        pauseHandler.swap(state.pauseHandler);
    }
    // Destroy takes the lock and records a call, so it runs between the two locked parts; the
    // record is cleared afterwards.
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
