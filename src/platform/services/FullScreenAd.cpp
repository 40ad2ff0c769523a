/*
 * Implements the full-screen adverts, from load through show to destruction. The typed Load
 * functions share StartLoad, which records the request and posts or parks its completion; a filled
 * load creates the advert on the network's thread and hands it over. ShowWith marks the advert as
 * shown and, outside manual mode, PlayShow posts the whole show in two parts. Deliver and
 * DeliverReward look at the destroyed flag under the lock for each event, then call handlers
 * without it. An advert can thus be destroyed in the middle of its show, which silences the rest.
 */
#include "platform/services/internal/AdNetworkState.h"

#include <utility>

namespace engine {

namespace {

[[nodiscard]] bool IsRewardedFormat(AdFormat format) {
    return format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
}

// A full show as the network plays it when nobody drives it: opened, impression and paid at
// once, then after the display time the reward (rewarded formats) and closed.
void PlayShow(detail::AdNetworkState& state, const std::shared_ptr<FullScreenAd>& ad) {
    // Runs with the lock held by ShowWith. The posted work captures copies of the settings, so a
    // later SetSettings does not alter a show already under way.
    const auto& settings = state.settings;
    bool pauses = settings.showPausesApp;
    // Capturing the shared pointer keeps the advert alive for the whole show, even if the game
    // lets go of it.
    state.thread.Post([ad, pauses, value = settings.paidValue] {
        if (pauses)
            detail::DeliverAppPause(true);
        AdNetworkAccess::Deliver(ad, [](const auto& h) { CallEvent(h, AdEvent::Opened); });
        AdNetworkAccess::Deliver(ad,
                                 [](const auto& h) { CallEvent(h, AdEvent::ImpressionRecorded); });
        AdNetworkAccess::Deliver(ad, [&value](const auto& h) {
            if (h.paid)
                h.paid(value);
        });
    });
    bool rewarded = IsRewardedFormat(ad->Format());
    state.thread.Post(
        [ad, pauses, rewarded, reward = settings.reward] {
            // The reward comes before closed, so a closed handler can already know whether it was
            // earned.
            if (rewarded)
                AdNetworkAccess::DeliverReward(ad, reward);
            AdNetworkAccess::Deliver(ad, [](const auto& h) { CallEvent(h, AdEvent::Closed); });
            // Sent whether or not the advert was destroyed meanwhile, and decided by the same
            // captured flag as the pause, so each pause has its resume.
            if (pauses)
                detail::DeliverAppPause(false);
        },
        settings.displayTime);
}

void StartLoad(AdFormat format, std::string unitId, const AdRequest& request,
               detail::FullScreenDelivery deliver) {
    auto& state = detail::NetworkState();
    std::lock_guard lock(state.mutex);
    int loadId = state.nextLoadId++;
    // The unit id is copied here because it is moved into the posted work further down.
    state.calls.push_back({.kind = AdCallKind::Load,
                           .format = format,
                           .loadId = loadId,
                           .unitId = unitId,
                           .keywords = request.keywords});
    // Checked before manual mode, so an empty unit id fails at once and is not left for a test to
    // complete.
    if (auto invalid = detail::CheckRequest(unitId)) {
        state.thread.Post(
            [deliver = std::move(deliver), error = *invalid] { deliver(nullptr, error); });
        return;
    }
    if (state.manual) {
        state.pending.push_back(
            {.load = {loadId, format, unitId, request.keywords, 0}, .deliver = std::move(deliver)});
        return;
    }
    // The fill decision is drawn in the capture, while the lock is held, so it follows the order
    // of the loads; the advert itself is made only at delivery.
    state.thread.Post(
        [format, unitId = std::move(unitId), deliver = std::move(deliver),
         error = detail::DecideFillLocked(state)] {
            if (error) {
                deliver(nullptr, error);
                return;
            }
            std::shared_ptr<FullScreenAd> ad;
            {
                auto& s = detail::NetworkState();
                std::lock_guard lock(s.mutex);
                ad = AdNetworkAccess::MakeAdLocked(s, format, unitId);
            }
            // Called after the lock is released, so the completion can show or subscribe straight
            // away. It receives the owning pointer; if it keeps no copy, the advert dies, as the
            // registry is weak.
            deliver(std::move(ad), std::nullopt);
        },
        state.settings.loadLatency);
}

// Ad must be the class that MakeAdLocked creates for the format, because the cast below is static
// and unchecked. A failed load passes null, which the cast leaves null.
template <class Ad>
void LoadAs(AdFormat format, std::string unitId, const AdRequest& request,
            AdLoadCallback<Ad> completion) {
    StartLoad(format, std::move(unitId), request,
              [completion = std::move(completion)](std::shared_ptr<FullScreenAd> ad,
                                                   std::optional<AdError> error) {
                  if (completion)
                      completion(std::static_pointer_cast<Ad>(std::move(ad)), std::move(error));
              });
}

} // namespace

void CallEvent(const FullScreenAdEvents& handlers, AdEvent event) {
    const std::function<void()>* handler = nullptr;
    switch (event) {
    case AdEvent::Opened:
        handler = &handlers.opened;
        break;
    case AdEvent::Closed:
        handler = &handlers.closed;
        break;
    case AdEvent::ImpressionRecorded:
        handler = &handlers.impressionRecorded;
        break;
    case AdEvent::Clicked:
        handler = &handlers.clicked;
        break;
    }
    // Events without a handler set are skipped.
    if (handler && *handler)
        (*handler)();
}

// The parameter is moved from, so the text reads the member unitId_, which must be declared before
// responseInfo_ because members are initialised in declaration order. Id 7, rewarded, unit "u"
// gives "response sim-7 (rewarded, unit u)".
FullScreenAd::FullScreenAd(detail::AdKey, int id, AdFormat format, std::string unitId)
    : id_(id), format_(format), unitId_(std::move(unitId)),
      responseInfo_("response sim-" + std::to_string(id) + " (" +
                    std::string(AdFormatName(format)) + ", unit " + unitId_ + ")") {}

// The answer can be out of date once the lock is released, so ShowWith tests the same flags again.
bool FullScreenAd::CanShowAd() const {
    std::lock_guard lock(detail::NetworkState().mutex);
    return !shown_ && !destroyed_ && !expired_;
}

// Unlike a banner view, an advert holds no events back: a handler misses those delivered before it
// was added.
void FullScreenAd::Subscribe(FullScreenAdEvents events) {
    std::lock_guard lock(detail::NetworkState().mutex);
    if (!destroyed_)
        handlers_.push_back(std::move(events));
}

void FullScreenAd::Destroy() {
    std::vector<FullScreenAdEvents> handlers;
    RewardCallback onReward;
    {
        auto& state = detail::NetworkState();
        std::lock_guard lock(state.mutex);
        state.calls.push_back(
            {.kind = AdCallKind::Destroy, .format = format_, .objectId = id_, .unitId = unitId_});
        // Later deliveries see this flag and stop. An event whose handlers were already copied
        // still reaches them.
        destroyed_ = true;
        handlers.swap(handlers_);
        onReward.swap(onReward_);
    }
    // Handlers die outside the lock: their captures may call back into the network.
}

void FullScreenAd::ShowWith(RewardCallback onReward) {
    auto& state = detail::NetworkState();
    std::lock_guard lock(state.mutex);
    state.calls.push_back(
        {.kind = AdCallKind::Show, .format = format_, .objectId = id_, .unitId = unitId_});
    if (destroyed_)
        return;
    // Being shown takes precedence over being expired when both hold. In manual mode the refused
    // show is recorded but posts no event.
    if (shown_ || expired_) {
        if (!state.manual) {
            AdError error{shown_ ? AdErrorCode::AlreadyShown : AdErrorCode::Expired,
                          shown_ ? state.settings.alreadyShownMessage
                                 : state.settings.expiredMessage};
            state.thread.Post([ad = shared_from_this(), error] {
                AdNetworkAccess::Deliver(ad, [&error](const auto& h) {
                    if (h.failedToShow)
                        h.failedToShow(error);
                });
            });
        }
        return;
    }
    // Set before any event is posted, so a second call, even from the opened handler, is refused
    // as already shown.
    shown_ = true;
    // A format without an entry starts at zero, so its first show counts as 1.
    ++state.shown[format_];
    // Stored in the advert so that Destroy can drop it before the reward is due. A refused show
    // returns earlier and leaves the first callback in place.
    onReward_ = std::move(onReward);
    if (!state.manual)
        PlayShow(state, shared_from_this());
}

void InterstitialAd::Load(std::string unitId, const AdRequest& request,
                          AdLoadCallback<InterstitialAd> completion) {
    LoadAs(AdFormat::Interstitial, std::move(unitId), request, std::move(completion));
}

void AppOpenAd::Load(std::string unitId, const AdRequest& request,
                     AdLoadCallback<AppOpenAd> completion) {
    LoadAs(AdFormat::AppOpen, std::move(unitId), request, std::move(completion));
}

void RewardedAd::Load(std::string unitId, const AdRequest& request,
                      AdLoadCallback<RewardedAd> completion) {
    LoadAs(AdFormat::Rewarded, std::move(unitId), request, std::move(completion));
}

void RewardedInterstitialAd::Load(std::string unitId, const AdRequest& request,
                                  AdLoadCallback<RewardedInterstitialAd> completion) {
    LoadAs(AdFormat::RewardedInterstitial, std::move(unitId), request, std::move(completion));
}

// The caller holds the lock, which guards the id counter and the registry.
std::shared_ptr<FullScreenAd> AdNetworkAccess::MakeAdLocked(detail::AdNetworkState& state,
                                                            AdFormat format,
                                                            const std::string& unitId) {
    int id = state.nextObjectId++;
    std::shared_ptr<FullScreenAd> ad;
    switch (format) {
    case AdFormat::Interstitial:
        ad = std::make_shared<InterstitialAd>(detail::AdKey{}, id, format, unitId);
        break;
    case AdFormat::AppOpen:
        ad = std::make_shared<AppOpenAd>(detail::AdKey{}, id, format, unitId);
        break;
    case AdFormat::Rewarded:
        ad = std::make_shared<RewardedAd>(detail::AdKey{}, id, format, unitId);
        break;
    case AdFormat::RewardedInterstitial:
        ad = std::make_shared<RewardedInterstitialAd>(detail::AdKey{}, id, format, unitId);
        break;
    // Banners have their own class and registry, so nothing is created for them here.
    case AdFormat::Banner:
        return nullptr;
    }
    // Clears out entries of adverts that have died, so the registry does not grow with each load.
    std::erase_if(state.ads, [](const auto& entry) { return entry.second.expired(); });
    state.ads.emplace(id, ad);
    return ad;
}

bool AdNetworkAccess::IsLiveLocked(const FullScreenAd& ad) {
    return !ad.destroyed_;
}

bool AdNetworkAccess::HasRewardLocked(const FullScreenAd& ad) {
    // False before a show, after a show started without a callback, and once the advert is
    // destroyed.
    return !ad.destroyed_ && ad.onReward_ != nullptr;
}

void AdNetworkAccess::ExpireLocked(FullScreenAd& ad) {
    // Blocks a later show but does not interrupt one in progress, since delivery looks only at the
    // destroyed flag.
    ad.expired_ = true;
}

// The flag and handlers are read anew for each event, so a Destroy from the opened handler stops
// the impression and all that follows.
void AdNetworkAccess::Deliver(const std::shared_ptr<FullScreenAd>& ad,
                              const std::function<void(const FullScreenAdEvents&)>& call) {
    std::vector<FullScreenAdEvents> handlers;
    {
        std::lock_guard lock(detail::NetworkState().mutex);
        if (ad->destroyed_)
            return;
        handlers = ad->handlers_;
    }
    for (const auto& h : handlers)
        call(h);
}

void AdNetworkAccess::DeliverReward(const std::shared_ptr<FullScreenAd>& ad, const Reward& reward) {
    RewardCallback onReward;
    {
        std::lock_guard lock(detail::NetworkState().mutex);
        if (ad->destroyed_)
            return;
        // Copied under the lock and called after it, so the callback may destroy the advert
        // without freeing the function being run.
        onReward = ad->onReward_;
    }
    if (onReward)
        onReward(reward);
}

} // namespace engine
