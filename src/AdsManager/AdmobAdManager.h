#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/services/AdNetwork.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

// The game's advert facade: banners in seven slots, an interstitial, a rewarded advert with a
// rewarded-interstitial fallback, and an app-open advert shown on return from the background.
// It lives in the first scene and survives every scene load.
//
// The network reports on its own thread. Every report is queued for the main thread and runs
// there only while this manager lives; handlers hold a Ref to the manager, never a pointer.
class AdmobAdManager : public engine::Component {
public:
    // The first manager created.
    static inline engine::Ref<AdmobAdManager> instance;

    static void Describe(engine::Schema<AdmobAdManager>& s);
    static void ResetStatics();

    // Set in the scene.
    bool ShowTestAds = false;
    bool stopShowingAds = false;
    std::string interstitialAdID;
    std::string RewardeInterstitialAdID;
    bool wantToShowRewardedInterstitialAd = false;
    std::string rewardedVideoID;
    bool wantToShowVideoAd = false;
    std::string appOpenAdID;
    bool showAppOpenAd = false;
    engine::Ref<engine::GameObject> noNetPanel;
    std::vector<std::string> admobBannerIds;

    // Run-time state.
    std::shared_ptr<engine::InterstitialAd> _interstitialAd;
    std::shared_ptr<engine::RewardedAd> _rewardedAd;
    std::shared_ptr<engine::RewardedInterstitialAd> _rewardedInterstitialAd;
    std::shared_ptr<engine::AppOpenAd> appOpenAd;
    bool isLoadingIntersitialAd = false;
    bool isLoadingRewardedINtersitialAd = false;
    bool isLoadedRewardedIntersitialAd = false;
    bool wentToBackground = false;

    std::shared_ptr<engine::BannerView> bannerViewTopLeft;
    std::shared_ptr<engine::BannerView> bannerViewTopRight;
    std::shared_ptr<engine::BannerView> bannerViewTop;
    std::shared_ptr<engine::BannerView> bannerViewRectangleBottomLeft;
    std::shared_ptr<engine::BannerView> bannerViewFullAdaptiveTop;
    std::shared_ptr<engine::BannerView> bannerViewCustomWidthAdaptiveTop;
    std::shared_ptr<engine::BannerView> bannerViewSmartTop;
    bool bannerViewTopLeftLoaded = false;
    bool bannerViewTopRightLoaded = false;
    bool bannerViewTopLoaded = false;
    bool bannerViewRectangleBottomLeftLoaded = false;
    bool bannerViewFullAdaptiveTopLoaded = false;
    bool bannerViewCustomWidthAdaptiveTopLoaded = false;
    bool bannerViewSmartTopLoaded = false;
    int bannerInc = 0;

    void Awake() override;
    void OnApplicationPause(bool paused) override;

    // Interstitial and app-open advert.
    void ShowAdmobInterstitialAd();
    void LoadInterstitialAd();
    void LoadAppOpenAd();
    void ShowAdmobAppOpenAd();

    // Banner slots.
    void ShowAdMobBannerTopLeft();
    void ShowAdMobBannerTopRight();
    void ShowAdMobBannerTop();
    void ShowAdMobRectangleBannerBottomLeft();
    void ShowAdmobAdpativeBannerTop();
    void ShowAdmobAdpativeBannerTopCustomWidth();
    void ShowAdmobSmartBannerTop();
    void HideAllAdmobBanners();
    void HideAdmobTopBannerss();
    void HideAdmobBottomLeftBanner();
    void HideAdmobTopLeftBanner();
    void HideAdmobTopRightBanner();
    void HideAdmobTopBanner();

    // Rewarded adverts. `reward` runs on the main thread once per reward the shown advert
    // reports; it may outlive the scene that asked, so it must not hold a pointer into it.
    void Show_RewardedVideoAd_RewardedIntersitialAd(std::function<void()> reward);
    void LoadRewardedAd();
    void ShowRewardedVideoAd(std::function<void()> action);
    void LoadRewardedInterstitialAd();
    void ShowRewardedInterstitialAd(std::function<void()> action);

    // The rewarded interstitial's request carries this one keyword.
    static constexpr const char* kRewardedInterstitialKeyword = "free-coins";

private:
    // The held interstitial has been shown: its events, not a show request, replace it.
    bool interstitialShown_ = false;

    struct BannerSlot;
    static const BannerSlot kTopLeft, kTopRight, kTop, kRectangleBottomLeft, kFullAdaptiveTop,
        kCustomWidthAdaptiveTop, kSmartTop;

    // Queues `handler` for the main thread, to run only while the manager behind `self` lives.
    static void RunOnMain(engine::Ref<AdmobAdManager> self, std::string origin,
                          std::function<void(AdmobAdManager&)> handler);

    // An advert event that hands its arguments to `handler` on the main thread, as one unit
    // named `origin`.
    template <class... Args>
    [[nodiscard]] std::function<void(const Args&...)> OnMainEvent(
        std::string origin,
        std::type_identity_t<std::function<void(AdmobAdManager&, const Args&...)>> handler) {
        return [self = engine::Ref<AdmobAdManager>(this), origin = std::move(origin),
                handler = std::move(handler)](const Args&... args) {
            RunOnMain(self, origin,
                      [handler, args...](AdmobAdManager& manager) { handler(manager, args...); });
        };
    }
    // An advert event that only logs `text` on the main thread.
    [[nodiscard]] std::function<void()> LogOnMain(std::string origin, std::string text) {
        return OnMainEvent(std::move(origin),
                           [text](AdmobAdManager&) { engine::Debug::Log(text); });
    }

    template <class Ad>
    using LoadHandler = void (AdmobAdManager::*)(std::shared_ptr<Ad>,
                                                 const std::optional<engine::AdError>&);
    // A load completion that hands its outcome to `handler` on the main thread.
    template <class Ad>
    [[nodiscard]] engine::AdLoadCallback<Ad> OnMainThread(std::string origin,
                                                          LoadHandler<Ad> handler) {
        return [self = engine::Ref<AdmobAdManager>(this), origin = std::move(origin),
                handler](std::shared_ptr<Ad> ad, std::optional<engine::AdError> error) {
            RunOnMain(self, origin,
                      [ad = std::move(ad), error = std::move(error),
                       handler](AdmobAdManager& manager) { (manager.*handler)(ad, error); });
        };
    }
    // Destroys the held advert, if any, and clears the handle.
    template <class Ad> static void DestroyHeld(std::shared_ptr<Ad>& ad) {
        if (ad)
            ad->Destroy();
        ad = nullptr;
    }

    void InitAds();
    void OnInitializationComp();
    void CheckForAdIds();
    // An empty field, or test mode, takes the format's test id for the rest of the run.
    void ResolveUnitId(std::string& field, engine::AdFormat format);

    void OnInterstitialLoaded(std::shared_ptr<engine::InterstitialAd> ad,
                              const std::optional<engine::AdError>& error);
    void RegisterReloadHandler(const std::shared_ptr<engine::InterstitialAd>& interstitial);
    void OnAppOpenLoaded(std::shared_ptr<engine::AppOpenAd> ad,
                         const std::optional<engine::AdError>& error);
    void RegisterEventHandlers(const std::shared_ptr<engine::AppOpenAd>& ad);
    void DelayInAppOpen();

    void ShowSlot(const BannerSlot& slot);
    void HideSlot(const BannerSlot& slot);
    [[nodiscard]] std::shared_ptr<engine::BannerView>
    ShowAdmobBanner(const std::shared_ptr<engine::BannerView>& old, engine::AdSize size,
                    engine::AdPosition anchor);
    [[nodiscard]] static engine::AdRequest CreateAdRequest();
    void ListenToAdEvents(const std::shared_ptr<engine::BannerView>& view);
    void ChangeBannerBools(int viewId, bool value);

    void OnRewardedLoaded(std::shared_ptr<engine::RewardedAd> ad,
                          const std::optional<engine::AdError>& error);
    void RegisterVideoAdEventHandlers(const std::shared_ptr<engine::RewardedAd>& ad);
    void OnRewardedInterstitialLoaded(std::shared_ptr<engine::RewardedInterstitialAd> ad,
                                      const std::optional<engine::AdError>& error);
    void RegisterEventHandlers(const std::shared_ptr<engine::RewardedInterstitialAd>& ad);
    engine::Routine NoNetPanel();
};
