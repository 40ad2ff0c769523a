/*
 * Loads and shows interstitial and app-open adverts for one component that outlives scene changes.
 * Awake starts the advert network, whose completion callback starts the first loads; a show call
 * either presents the held advert or requests one for a later call. Network callbacks pass through
 * the main-thread queue before they touch the component. The interstitial's busy flag and the
 * background flag are shared by the load, event and pause handlers, so the order in which these
 * change them matters.
 */
#include "AdsManager/AdmobAdManager.h"

#include "platform/core/ErrorUnit.h"
#include "platform/core/Log.h"
#include "platform/services/MainThreadQueue.h"

using namespace engine;

void AdmobAdManager::Describe(Schema<AdmobAdManager>& s) {
    s.Field("ShowTestAds", &AdmobAdManager::ShowTestAds);
    s.Field("stopShowingAds", &AdmobAdManager::stopShowingAds);
    s.Field("interstitialAdID", &AdmobAdManager::interstitialAdID);
    s.Field("RewardeInterstitialAdID", &AdmobAdManager::RewardeInterstitialAdID);
    s.Field("wantToShowRewardedInterstitialAd", &AdmobAdManager::wantToShowRewardedInterstitialAd);
    s.Field("rewardedVideoID", &AdmobAdManager::rewardedVideoID);
    s.Field("wantToShowVideoAd", &AdmobAdManager::wantToShowVideoAd);
    s.Field("appOpenAdID", &AdmobAdManager::appOpenAdID);
    s.Field("showAppOpenAd", &AdmobAdManager::showAppOpenAd);
    s.Field("noNetPanel", &AdmobAdManager::noNetPanel);
    s.Field("admobBannerIds", &AdmobAdManager::admobBannerIds);

    s.Op("ShowAdmobInterstitialAd", &AdmobAdManager::ShowAdmobInterstitialAd);
    s.Op("LoadInterstitialAd", &AdmobAdManager::LoadInterstitialAd);
    s.Op("LoadAppOpenAd", &AdmobAdManager::LoadAppOpenAd);
    s.Op("ShowAdmobAppOpenAd", &AdmobAdManager::ShowAdmobAppOpenAd);
    // OnApplicationPause schedules and cancels this method by the same string.
    s.Op("DelayInAppOpen", &AdmobAdManager::DelayInAppOpen);

    s.Op("ShowAdMobBannerTopLeft", &AdmobAdManager::ShowAdMobBannerTopLeft);
    s.Op("ShowAdMobBannerTopRight", &AdmobAdManager::ShowAdMobBannerTopRight);
    s.Op("ShowAdMobBannerTop", &AdmobAdManager::ShowAdMobBannerTop);
    s.Op("ShowAdMobRectangleBannerBottomLeft", &AdmobAdManager::ShowAdMobRectangleBannerBottomLeft);
    s.Op("ShowAdmobAdpativeBannerTop", &AdmobAdManager::ShowAdmobAdpativeBannerTop);
    s.Op("ShowAdmobAdpativeBannerTopCustomWidth",
         &AdmobAdManager::ShowAdmobAdpativeBannerTopCustomWidth);
    s.Op("ShowAdmobSmartBannerTop", &AdmobAdManager::ShowAdmobSmartBannerTop);
    s.Op("HideAllAdmobBanners", &AdmobAdManager::HideAllAdmobBanners);
    s.Op("HideAdmobTopBannerss", &AdmobAdManager::HideAdmobTopBannerss);
    s.Op("HideAdmobBottomLeftBanner", &AdmobAdManager::HideAdmobBottomLeftBanner);
    s.Op("HideAdmobTopLeftBanner", &AdmobAdManager::HideAdmobTopLeftBanner);
    s.Op("HideAdmobTopRightBanner", &AdmobAdManager::HideAdmobTopRightBanner);
    s.Op("HideAdmobTopBanner", &AdmobAdManager::HideAdmobTopBanner);

    s.Op("LoadRewardedAd", &AdmobAdManager::LoadRewardedAd);
    s.Op("LoadRewardedInterstitialAd", &AdmobAdManager::LoadRewardedInterstitialAd);
    s.Op("NoNetPanel", &AdmobAdManager::NoNetPanel);
}

// Clears the shared pointer so that the next manager to wake can claim it.
void AdmobAdManager::ResetStatics() {
    instance = nullptr;
}

// Queues a handler for the main thread. The Ref is resolved when the queued work runs, not when it
// is posted, so a handler whose manager has gone by then is dropped. The origin is copied into the
// lambda because PostToMain takes it too.
void AdmobAdManager::RunOnMain(Ref<AdmobAdManager> self, std::string origin,
                               std::function<void(AdmobAdManager&)> handler) {
    PostToMain(
        [self, origin, handler = std::move(handler)] {
            if (AdmobAdManager* manager = self.get())
                Guard(manager, origin, [&] { handler(*manager); });
        },
        origin);
}

// ---- creation and initialisation ----

void AdmobAdManager::Awake() {
    // The first manager to wake keeps the instance; a later one does not replace it.
    if (!instance)
        instance = this;
    DontDestroyOnLoad(gameObject());
    InitAds();
}

void AdmobAdManager::InitAds() {
    AdNetwork::Initialize([self = Ref<AdmobAdManager>(this)] {
        RunOnMain(self, "advert initialisation", [](AdmobAdManager& manager) {
            Debug::Log("startInit");
            manager.OnInitializationComp();
        });
    });
}

void AdmobAdManager::OnInitializationComp() {
    // Only the banner list needs checking here: the interstitial and app-open loads resolve their
    // own unit ids.
    CheckForAdIds();
    LoadInterstitialAd();
    LoadAppOpenAd();
    LoadRewardedInterstitialAd();
    LoadRewardedAd();
}

void AdmobAdManager::CheckForAdIds() {
    // Only the first entry is filled in, and only when it is an empty string: {"", "x"} gets a
    // test id in front and keeps "x", while an empty list stays empty.
    if (!admobBannerIds.empty() && admobBannerIds[0].empty())
        admobBannerIds[0] = std::string(TestAdUnitIds::kBanner);
}

// Overwrites the field itself, so once a test id has replaced a configured one, later loads keep
// using it.
void AdmobAdManager::ResolveUnitId(std::string& field, AdFormat format) {
    if (field.empty() || ShowTestAds)
        field = std::string(TestAdUnitIds::For(format));
}

AdRequest AdmobAdManager::CreateAdRequest() {
    return AdRequest{};
}

// ---- interstitial ----

void AdmobAdManager::LoadInterstitialAd() {
    // The busy flag covers a request in flight and also a loaded advert that has not opened yet.
    // Returning before DestroyHeld keeps a repeated call from throwing away an advert that is
    // ready to show.
    if (stopShowingAds || isLoadingIntersitialAd)
        return;
    Debug::Log("loading intersitial ad");
    isLoadingIntersitialAd = true;
    DestroyHeld(_interstitialAd);
    ResolveUnitId(interstitialAdID, AdFormat::Interstitial);
    InterstitialAd::Load(interstitialAdID, CreateAdRequest(),
                         OnMainThread("interstitial load", &AdmobAdManager::OnInterstitialLoaded));
}

void AdmobAdManager::OnInterstitialLoaded(std::shared_ptr<InterstitialAd> ad,
                                          const std::optional<AdError>& error) {
    if (error || !ad) {
        Debug::Log("interstitial ad failed to load an ad with error : " +
                   (error ? error->message : std::string()));
        // A failed load is not retried here. Clearing the flag lets the next
        // ShowAdmobInterstitialAd request another.
        isLoadingIntersitialAd = false;
        return;
    }
    Debug::Log("Interstitial ad loaded with response : " + ad->GetResponseInfo());
    _interstitialAd = std::move(ad);
    interstitialShown_ = false;
    // Stays set while the loaded advert waits; the opened, closed and failed-to-show handlers
    // clear it.
    isLoadingIntersitialAd = true;
    RegisterReloadHandler(_interstitialAd);
}

// Each handler clears both flags. Clearing wentToBackground stops a pending DelayInAppOpen from
// putting an app-open advert up straight after an interstitial.
void AdmobAdManager::RegisterReloadHandler(const std::shared_ptr<InterstitialAd>& interstitial) {
    interstitial->Subscribe({
        .opened = OnMainEvent("interstitial opened",
                              [](AdmobAdManager& manager) {
                                  manager.isLoadingIntersitialAd = false;
                                  manager.wentToBackground = false;
                                  Debug::Log("Intersitial ad opened");
                              }),
        .closed = OnMainEvent("interstitial closed",
                              [](AdmobAdManager& manager) {
                                  manager.isLoadingIntersitialAd = false;
                                  manager.wentToBackground = false;
                                  // The busy flag must be cleared before this call, or the load
                                  // would return at its first check.
                                  manager.LoadInterstitialAd();
                                  Debug::Log("intersitial ad closed");
                              }),
        .failedToShow = OnMainEvent<AdError>("interstitial failed to show",
                                             [](AdmobAdManager& manager, const AdError&) {
                                                 manager.isLoadingIntersitialAd = false;
                                                 manager.wentToBackground = false;
                                                 Debug::Log("fail To load");
                                                 manager.LoadInterstitialAd();
                                                 Debug::Log("intersitial ad fail to load");
                                             }),
    });
}

void AdmobAdManager::ShowAdmobInterstitialAd() {
    if (stopShowingAds)
        return;
    if (_interstitialAd && _interstitialAd->CanShowAd()) {
        // Set before Show, so that a second call arriving ahead of the advert's events leaves the
        // busy flag for those events to clear.
        interstitialShown_ = true;
        _interstitialAd->Show();
        return;
    }
    // An advert that expired before it was shown gets no event that would clear the busy flag:
    // without this the interstitial would never load again in the run.
    if (_interstitialAd && !interstitialShown_)
        isLoadingIntersitialAd = false;
    // Nothing is shown by this call; the load serves a later one. If a request is already in
    // flight with no advert held, the busy flag is still set and this returns at once.
    LoadInterstitialAd();
    wentToBackground = false;
}

// ---- app-open advert ----

void AdmobAdManager::LoadAppOpenAd() {
    if (stopShowingAds)
        return;
    // No busy flag guards app-open loads: each call that passes the stop check drops the held
    // advert and starts a new request.
    DestroyHeld(appOpenAd);
    ResolveUnitId(appOpenAdID, AdFormat::AppOpen);
    AppOpenAd::Load(appOpenAdID, CreateAdRequest(),
                    OnMainThread("app-open load", &AdmobAdManager::OnAppOpenLoaded));
}

void AdmobAdManager::OnAppOpenLoaded(std::shared_ptr<AppOpenAd> ad,
                                     const std::optional<AdError>& error) {
    // A failure leaves no advert and no log line; the next ShowAdmobAppOpenAd requests again.
    if (error || !ad)
        return;
    appOpenAd = std::move(ad);
    RegisterEventHandlers(appOpenAd);
}

void AdmobAdManager::RegisterEventHandlers(const std::shared_ptr<AppOpenAd>& ad) {
    // Only a failed showing triggers a reload. After a normal one, the next ShowAdmobAppOpenAd
    // that finds nothing to show starts the load.
    ad->Subscribe({
        .failedToShow = OnMainEvent<AdError>(
            "app-open failed to show",
            [](AdmobAdManager& manager, const AdError& error) {
                manager.LoadAppOpenAd();
                Debug::Log("App open ad failed to open full screen content with error : " +
                           error.message);
            }),
    });
}

void AdmobAdManager::ShowAdmobAppOpenAd() {
    if (stopShowingAds)
        return;
    if (appOpenAd && appOpenAd->CanShowAd()) {
        appOpenAd->Show();
        return;
    }
    // The advert is not shown when this load completes; another show call is needed.
    LoadAppOpenAd();
    Debug::Log("App open ad is not ready yet.");
}

void AdmobAdManager::OnApplicationPause(bool paused) {
    if (stopShowingAds || !showAppOpenAd)
        return;
    if (paused) {
        wentToBackground = true;
        return;
    }
    // Cancelling first leaves one pending call however often the application resumes. The 0.15 s
    // wait gives queued interstitial events time to clear wentToBackground: if the pause came from
    // an interstitial that has just closed, DelayInAppOpen then finds the flag false and shows
    // nothing.
    CancelInvoke("DelayInAppOpen");
    Invoke("DelayInAppOpen", 0.15f);
}

void AdmobAdManager::DelayInAppOpen() {
    if (wentToBackground)
        ShowAdmobAppOpenAd();
}
