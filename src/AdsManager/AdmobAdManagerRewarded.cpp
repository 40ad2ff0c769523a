/*
 * Loads and shows the two rewarded advert formats and chooses between them when a reward is
 * requested. A load finishes in its On...Loaded handler, which stores the advert and subscribes to
 * its events; showing it later queues the caller's reward for the main thread. The rewarded advert
 * reloads itself after it closes or fails to show. The rewarded interstitial waits for another
 * load call and uses two flags to tell a pending load from a finished one.
 */
#include "AdsManager/AdmobAdManager.h"

#include "platform/core/Log.h"

#include <sstream>

using namespace engine;

namespace {

// Whole amounts print without a fraction.
std::string FormatNumber(double value) {
    // Fifteen significant digits print 10.0 as "10" and 0.1 as "0.1"; the stream's default of six
    // would turn 1234567 into 1.23457e+06.
    std::ostringstream out;
    out.precision(15);
    out << value;
    return out.str();
}

std::string RewardText(const std::string& what, const Reward& reward) {
    return what + " rewarded the user. Type: " + reward.type +
           ", amount: " + FormatNumber(reward.amount) + ".";
}

// The amount stays in micros, millionths of the currency unit: 2500000 with USD reads "paid
// 2500000 USD".
std::string PaidText(const std::string& what, const AdValue& value) {
    return what + " paid " + std::to_string(value.valueMicros) + " " + value.currencyCode + ".";
}

} // namespace

// Only readiness decides here, with the rewarded advert tried first; stopShowingAds is checked
// later, inside the chosen show method.
void AdmobAdManager::Show_RewardedVideoAd_RewardedIntersitialAd(std::function<void()> reward) {
    if (_rewardedAd && _rewardedAd->CanShowAd()) {
        ShowRewardedVideoAd(std::move(reward));
        return;
    }
    if (_rewardedInterstitialAd && _rewardedInterstitialAd->CanShowAd()) {
        ShowRewardedInterstitialAd(std::move(reward));
        return;
    }
    // Neither format is ready, so `reward` is dropped without running and the panel appears
    // instead.
    StartCoroutine("NoNetPanel");
}

// Needs noNetPanel to be set in the scene, since it is used without a check.
Routine AdmobAdManager::NoNetPanel() {
    noNetPanel->SetActive(true);
    co_await WaitForSeconds(1.5);
    noNetPanel->SetActive(false);
}

// ---- rewarded advert ----

void AdmobAdManager::LoadRewardedAd() {
    if (stopShowingAds || !wantToShowVideoAd)
        return;
    ResolveUnitId(rewardedVideoID, AdFormat::Rewarded);
    // The handle stays null until OnRewardedLoaded stores a new advert, so show requests made in
    // between find nothing ready.
    DestroyHeld(_rewardedAd);
    Debug::Log("Loading the rewarded ad.");
    RewardedAd::Load(rewardedVideoID, CreateAdRequest(),
                     OnMainThread("rewarded load", &AdmobAdManager::OnRewardedLoaded));
}

void AdmobAdManager::OnRewardedLoaded(std::shared_ptr<RewardedAd> ad,
                                      const std::optional<AdError>& error) {
    // A null advert without an error also counts as a failure and logs an empty message. Nothing
    // retries from here.
    if (error || !ad) {
        Debug::LogError("Rewarded ad failed to load an ad with error : " +
                        (error ? error->message : std::string()));
        return;
    }
    Debug::Log("Rewarded ad loaded with response : " + ad->GetResponseInfo());
    // The move empties `ad`, so its response is logged beforehand and the handlers are registered
    // through the member.
    _rewardedAd = std::move(ad);
    RegisterVideoAdEventHandlers(_rewardedAd);
}

void AdmobAdManager::RegisterVideoAdEventHandlers(const std::shared_ptr<RewardedAd>& ad) {
    ad->Subscribe({
        .opened = LogOnMain("rewarded opened", "Rewarded ad full screen content opened."),
        .closed = OnMainEvent("rewarded closed",
                              [](AdmobAdManager& manager) {
                                  manager.wentToBackground = false;
                                  Debug::Log("Rewarded ad full screen content closed.");
                                  // This destroys the advert that raised the event. The handler
                                  // runs from the main-thread queue, not inside that advert's own
                                  // callback.
                                  manager.LoadRewardedAd();
                              }),
        .failedToShow = OnMainEvent<AdError>(
            "rewarded failed to show",
            [](AdmobAdManager& manager, const AdError& error) {
                manager.wentToBackground = false;
                Debug::LogError("Rewarded ad failed to open full screen content with error : " +
                                error.message);
                manager.LoadRewardedAd();
            }),
        .paid = OnMainEvent<AdValue>("rewarded paid",
                                     [](AdmobAdManager&, const AdValue& value) {
                                         Debug::Log(PaidText("Rewarded ad", value));
                                     }),
        .impressionRecorded =
            LogOnMain("rewarded impression", "Rewarded ad recorded an impression."),
        .clicked = LogOnMain("rewarded clicked", "Rewarded ad was clicked."),
    });
}

void AdmobAdManager::ShowRewardedVideoAd(std::function<void()> action) {
    if (stopShowingAds || !wantToShowVideoAd)
        return;
    // With nothing ready, `action` never runs and no new load starts.
    if (!_rewardedAd || !_rewardedAd->CanShowAd()) {
        wentToBackground = false;
        return;
    }
    _rewardedAd->Show([self = Ref<AdmobAdManager>(this), action](const Reward& reward) {
        RunOnMain(self, "rewarded reward", [action, reward](AdmobAdManager&) {
            // Calling an empty std::function would throw, so a caller may pass no action.
            if (action)
                action();
            Debug::Log(RewardText("Rewarded ad", reward));
        });
    });
}

// ---- rewarded interstitial ----

void AdmobAdManager::LoadRewardedInterstitialAd() {
    if (!wantToShowRewardedInterstitialAd)
        return;
    ResolveUnitId(RewardeInterstitialAdID, AdFormat::RewardedInterstitial);
    // A load is already pending, and a second one would compete for the same handle.
    if (isLoadingRewardedINtersitialAd)
        return;
    // A ready advert is kept. One that was rewarded, closed or can no longer be shown falls
    // through to be destroyed and replaced.
    if (isLoadedRewardedIntersitialAd && _rewardedInterstitialAd &&
        _rewardedInterstitialAd->CanShowAd())
        return;
    isLoadedRewardedIntersitialAd = false;
    DestroyHeld(_rewardedInterstitialAd);
    // Raised before the request so that repeated calls return early until
    // OnRewardedInterstitialLoaded lowers it.
    isLoadingRewardedINtersitialAd = true;
    Debug::Log("Loading the rewarded interstitial ad.");
    AdRequest request = CreateAdRequest();
    request.AddKeyword(kRewardedInterstitialKeyword);
    RewardedInterstitialAd::Load(
        RewardeInterstitialAdID, request,
        OnMainThread("rewarded interstitial load", &AdmobAdManager::OnRewardedInterstitialLoaded));
}

void AdmobAdManager::OnRewardedInterstitialLoaded(std::shared_ptr<RewardedInterstitialAd> ad,
                                                  const std::optional<AdError>& error) {
    if (error || !ad) {
        Debug::LogError("rewarded interstitial ad failed to load an ad with error : " +
                        (error ? error->message : std::string()));
        // Must be cleared on failure too, or LoadRewardedInterstitialAd would keep returning early
        // and never request again.
        isLoadingRewardedINtersitialAd = false;
        isLoadedRewardedIntersitialAd = false;
        return;
    }
    Debug::Log("Rewarded interstitial ad loaded with response : " + ad->GetResponseInfo());
    _rewardedInterstitialAd = std::move(ad);
    isLoadingRewardedINtersitialAd = false;
    isLoadedRewardedIntersitialAd = true;
    RegisterEventHandlers(_rewardedInterstitialAd);
}

void AdmobAdManager::RegisterEventHandlers(const std::shared_ptr<RewardedInterstitialAd>& ad) {
    // Reports that clear wentToBackground, then log.
    auto foreground = [this](std::string origin, std::string text) {
        // `this` serves only while registering; the stored handler keeps just the text and
        // receives the manager when it runs.
        return OnMainEvent(std::move(origin), [text](AdmobAdManager& manager) {
            manager.wentToBackground = false;
            Debug::Log(text);
        });
    };
    ad->Subscribe({
        .opened = foreground("rewarded interstitial opened",
                             "Rewarded interstitial ad full screen content opened."),
        .closed = OnMainEvent("rewarded interstitial closed",
                              [](AdmobAdManager& manager) {
                                  manager.wentToBackground = false;
                                  Debug::Log(
                                      "Rewarded interstitial ad full screen content closed.");
                                  // Unlike the rewarded advert, nothing is reloaded here. Clearing
                                  // the flag makes the next LoadRewardedInterstitialAd call
                                  // replace the used advert.
                                  manager.isLoadedRewardedIntersitialAd = false;
                              }),
        .failedToShow = OnMainEvent<AdError>(
            "rewarded interstitial failed to show",
            [](AdmobAdManager& manager, const AdError& error) {
                manager.wentToBackground = false;
                manager.isLoadingRewardedINtersitialAd = false;
                Debug::LogError("Rewarded interstitial ad failed to open full screen content "
                                "with error : " +
                                error.message);
            }),
        .paid = OnMainEvent<AdValue>("rewarded interstitial paid",
                                     [](AdmobAdManager& manager, const AdValue& value) {
                                         manager.wentToBackground = false;
                                         Debug::Log(PaidText("Rewarded interstitial ad", value));
                                     }),
        .impressionRecorded = foreground("rewarded interstitial impression",
                                         "Rewarded interstitial ad recorded an impression."),
        .clicked =
            LogOnMain("rewarded interstitial clicked", "Rewarded interstitial ad was clicked."),
    });
}

void AdmobAdManager::ShowRewardedInterstitialAd(std::function<void()> action) {
    if (stopShowingAds)
        return;
    // A missing advert throws here, where ShowRewardedVideoAd returns quietly, so callers check
    // the handle first as the chooser above does.
    if (!_rewardedInterstitialAd)
        throw NullReferenceError("no rewarded interstitial is loaded");
    _rewardedInterstitialAd->Show([self = Ref<AdmobAdManager>(this), action](const Reward& reward) {
        RunOnMain(self, "rewarded interstitial reward", [action, reward](AdmobAdManager& manager) {
            Debug::Log(RewardText("Rewarded interstitial ad", reward));
            // Cleared before `action` runs, so an action that calls LoadRewardedInterstitialAd
            // gets a new request, and one that throws cannot leave the flag set.
            manager.isLoadedRewardedIntersitialAd = false;
            if (action)
                action();
        });
    });
}
