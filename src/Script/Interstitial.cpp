/*
 * Forwards a request for a full-screen advert to the shared manager.
 */
#include "Script/Interstitial.h"

#include "AdsManager/AdmobAdManager.h"

void RequestInterstitial() {
    AdmobAdManager::instance->ShowAdmobInterstitialAd();
}
