/*
 * Implements banner views: creation, loading, visibility and delivery of load outcomes to
 * handlers. A load is recorded, checked and given its outcome under the network's lock, then
 * posted to the network's thread or, in manual mode, parked as pending. Delivery updates the
 * loaded flag and calls copies of the handlers after releasing the lock. Outcomes that arrive
 * before the first handler are held in the view, and Subscribe posts them later. Destroyed views
 * still record calls but no longer change state or start deliveries.
 */
#include "platform/services/internal/AdNetworkState.h"

#include <utility>

namespace engine {

namespace {

// An empty error means the load succeeded. A handler set may leave either function unset; that
// outcome is then skipped for it.
void CallBannerHandlers(const std::vector<BannerViewEvents>& handlers,
                        const std::optional<AdError>& error) {
    for (const auto& h : handlers) {
        if (!error && h.loaded)
            h.loaded();
        else if (error && h.failedToLoad)
            h.failedToLoad(*error);
    }
}

// The record of a call on `view`; with the lock held.
void RecordLocked(detail::AdNetworkState& state, const BannerView& view, AdCallKind kind,
                  int loadId = 0, std::set<std::string> keywords = {}) {
    state.calls.push_back({.kind = kind,
                           .objectId = view.Id(),
                           .loadId = loadId,
                           .unitId = view.UnitId(),
                           .size = view.Size(),
                           .position = view.Position(),
                           .keywords = std::move(keywords)});
}

} // namespace

std::shared_ptr<BannerView> BannerView::Create(std::string unitId, AdSize size,
                                               AdPosition position) {
    auto& state = detail::NetworkState();
    std::lock_guard lock(state.mutex);
    int id = state.nextObjectId++;
    auto view =
        std::make_shared<BannerView>(detail::BannerKey{}, id, std::move(unitId), size, position);
    // The registry holds weak pointers, so entries of views that nobody owns any more stay behind;
    // they are swept out at each creation.
    std::erase_if(state.banners, [](const auto& entry) { return entry.second.expired(); });
    state.banners.emplace(id, view);
    RecordLocked(state, *view, AdCallKind::CreateBanner);
    return view;
}

BannerView::BannerView(detail::BannerKey, int id, std::string unitId, AdSize size,
                       AdPosition position)
    : id_(id), unitId_(std::move(unitId)), size_(size), position_(position) {}

void BannerView::LoadAd(const AdRequest& request) {
    auto& state = detail::NetworkState();
    std::lock_guard lock(state.mutex);
    // The load id is taken and the call recorded before the checks, so refused loads and loads on
    // a destroyed view appear in the record too.
    int loadId = state.nextLoadId++;
    RecordLocked(state, *this, AdCallKind::LoadBanner, loadId, request.keywords);
    if (destroyed_)
        return;
    // Queued work holds the view weakly: a load in flight does not keep alive a view that its
    // owner has dropped.
    std::weak_ptr<BannerView> self = weak_from_this();
    auto error = detail::CheckRequest(unitId_);
    if (!error && !size_.IsValid())
        error =
            AdError{AdErrorCode::InvalidRequest, "Invalid ad size " + std::to_string(size_.width) +
                                                     " by " + std::to_string(size_.height) + "."};
    // An invalid request fails without the load latency and in manual mode too, where it never
    // becomes a pending load. The error still arrives through the thread, not from inside this
    // call.
    if (error) {
        state.thread.Post([self, error] { AdNetworkAccess::DeliverBannerOutcome(self, error); });
        return;
    }
    if (state.manual) {
        state.pending.push_back(
            {.load = {loadId, AdFormat::Banner, unitId_, request.keywords, id_}, .banner = self});
        return;
    }
    // The capture is evaluated now, under the lock, so fill decisions are drawn in the order of
    // the LoadAd calls and not in the order of delivery.
    state.thread.Post([self, error = detail::DecideFillLocked(
                                 state)] { AdNetworkAccess::DeliverBannerOutcome(self, error); },
                      state.settings.loadLatency);
}

void BannerView::Show() {
    auto& state = detail::NetworkState();
    std::lock_guard lock(state.mutex);
    RecordLocked(state, *this, AdCallKind::ShowBanner);
    if (!destroyed_)
        visible_ = true;
}

void BannerView::Hide() {
    auto& state = detail::NetworkState();
    std::lock_guard lock(state.mutex);
    RecordLocked(state, *this, AdCallKind::HideBanner);
    visible_ = false;
}

void BannerView::Destroy() {
    std::vector<BannerViewEvents> handlers;
    {
        auto& state = detail::NetworkState();
        std::lock_guard lock(state.mutex);
        RecordLocked(state, *this, AdCallKind::DestroyBanner);
        destroyed_ = true;
        visible_ = false;
        handlers.swap(handlers_);
        // Held outcomes are dropped as well, so a late Subscribe has nothing to deliver.
        heldEvents_.clear();
    }
    // Handlers die outside the lock: their captures may call back into the network.
}

void BannerView::Subscribe(BannerViewEvents events) {
    auto& state = detail::NetworkState();
    std::lock_guard lock(state.mutex);
    if (destroyed_)
        return;
    handlers_.push_back(std::move(events));
    // Outcomes are held only while there are no handlers, so just the first subscription can find
    // some here.
    if (heldEvents_.empty())
        return;
    // The loaded flag already tells the outcome; only the handlers are owed the events.
    state.thread.Post([self = weak_from_this(), held = std::exchange(heldEvents_, {})] {
        auto view = self.lock();
        if (!view)
            return;
        std::vector<BannerViewEvents> handlers;
        {
            std::lock_guard lock(detail::NetworkState().mutex);
            if (view->destroyed_)
                return;
            // Read at delivery time, so handlers added between the post and this point also
            // receive the held events.
            handlers = view->handlers_;
        }
        for (const auto& error : held)
            CallBannerHandlers(handlers, error);
    });
}

bool BannerView::IsLoaded() const {
    std::lock_guard lock(detail::NetworkState().mutex);
    return loaded_;
}

bool BannerView::IsVisible() const {
    std::lock_guard lock(detail::NetworkState().mutex);
    return visible_;
}

bool BannerView::IsDestroyed() const {
    std::lock_guard lock(detail::NetworkState().mutex);
    return destroyed_;
}

bool BannerView::IsOnScreen() const {
    std::lock_guard lock(detail::NetworkState().mutex);
    // Tests the three flags under one lock; separate calls to the single getters could mix states
    // from different moments.
    return loaded_ && visible_ && !destroyed_;
}

void AdNetworkAccess::DeliverBannerOutcome(const std::weak_ptr<BannerView>& view,
                                           const std::optional<AdError>& error) {
    auto banner = view.lock();
    if (!banner)
        return;
    std::vector<BannerViewEvents> handlers;
    {
        std::lock_guard lock(detail::NetworkState().mutex);
        if (banner->destroyed_)
            return;
        // Set even when the event is then held, so IsLoaded is right without a handler. A failure
        // after an earlier success turns it back to false.
        banner->loaded_ = !error;
        if (banner->handlers_.empty()) {
            // Kept in order of arrival; an empty optional stands for a successful load, so two
            // loads can leave {empty, error}.
            banner->heldEvents_.push_back(error);
            return;
        }
        handlers = banner->handlers_;
    }
    CallBannerHandlers(handlers, error);
}

} // namespace engine
