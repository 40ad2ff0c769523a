#pragma once

#include "platform/services/AdTypes.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Handlers of a banner view's events; they run on the ad network's thread. An event that comes
// while the view has no handler yet is kept and delivered when the first one is added.
struct BannerViewEvents {
    std::function<void()> loaded{};
    std::function<void(const AdError&)> failedToLoad{};
};

namespace detail {
struct BannerKey {
    explicit BannerKey() = default;
};
} // namespace detail

// A banner slot on screen. A new view is visible: its advert appears as soon as it has loaded.
// A hidden view keeps its advert and displays it again on Show. Every member may be called from
// any thread; Id() is stable for the view's life and unique in the process.
class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    [[nodiscard]] static std::shared_ptr<BannerView> Create(std::string unitId, AdSize size,
                                                            AdPosition position);

    BannerView(detail::BannerKey, int id, std::string unitId, AdSize size, AdPosition position);
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    [[nodiscard]] int Id() const { return id_; }
    [[nodiscard]] const std::string& UnitId() const { return unitId_; }
    [[nodiscard]] AdSize Size() const { return size_; }
    [[nodiscard]] AdPosition Position() const { return position_; }

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    // No further event is delivered; the view leaves the screen for good.
    void Destroy();
    void Subscribe(BannerViewEvents events);

    [[nodiscard]] bool IsLoaded() const;
    [[nodiscard]] bool IsVisible() const;
    [[nodiscard]] bool IsDestroyed() const;
    // Loaded, visible and not destroyed.
    [[nodiscard]] bool IsOnScreen() const;

private:
    friend struct AdNetworkAccess;

    const int id_;
    const std::string unitId_;
    const AdSize size_;
    const AdPosition position_;
    // Guarded by the network's lock.
    bool loaded_ = false;
    bool visible_ = true;
    bool destroyed_ = false;
    std::vector<BannerViewEvents> handlers_;
    std::vector<std::optional<AdError>> heldEvents_; // loaded when empty optional
};

} // namespace engine
