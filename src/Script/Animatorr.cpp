/*
 * Times the intro's adverts and leaves for "Menu". OnEnable starts Delay, which runs on its own
 * clock, while FinsihAnim and Nexxt can both start NextxDelay, which loads the scene. Each
 * placement asks Switches() at that moment, so a FirebaseRemoteConfigManager must exist, and an
 * AdmobAdManager too once a switch is on.
 */
#include "Animatorr.h"
#include "PrefKeys.h"

#include "AdsManager/AdmobAdManager.h"
#include "FirebaseRemoteConfigManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Require.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"

using namespace engine;

namespace {

// The switches as they stand at the moment of a placement.
const GameConfigData& Switches() {
    return FirebaseRemoteConfigManager::Instance->configData;
}

void InterstitialIf(bool on) {
    if (on)
        AdmobAdManager::instance->ShowAdmobInterstitialAd();
}

} // namespace

void Animatorr::Describe(Schema<Animatorr>& s) {
    s.Field("objectt", &Animatorr::objectt);
    s.Field("profileGeneral", &Animatorr::profileGeneral);
    s.Op("Delay", &Animatorr::Delay);
    s.Op("FinsihAnim", &Animatorr::FinsihAnim);
    s.Op("Nexxt", &Animatorr::Nexxt);
    s.Op("NextxDelay", &Animatorr::NextxDelay);
    s.Op("interName", &Animatorr::interName);
    s.Op("Interchr", &Animatorr::Interchr);
    s.Op("interflag", &Animatorr::interflag);
}

void Animatorr::OnEnable() {
    StartCoroutine(Delay());
}

// The waits add up: banners at 3 s, the animator off at 4 s, the interstitial at 7 s. Switches are
// read after each wait, so remote values that arrive in between count for the interstitial but not
// for the banners.
Routine Animatorr::Delay() {
    co_await WaitForSeconds(3.0);
    if (Switches().LeftBanner)
        AdmobAdManager::instance->ShowAdMobBannerTopLeft();
    if (Switches().RightBanner)
        AdmobAdManager::instance->ShowAdMobBannerTopRight();
    co_await WaitForSeconds(1.0);
    Require<Animator>(objectt).SetEnabled(false);
    co_await WaitForSeconds(3.0);
    InterstitialIf(Switches().splashinter);
}

void Animatorr::FinsihAnim() {
    Require<Animator>(gameObject()).SetEnabled(false);
    profileGeneral->SetActive(PlayerPrefs::GetInt(PrefKeys::kProfile) == 0);
    if (PlayerPrefs::GetInt(PrefKeys::kProfile) >= 1)
        StartCoroutine(NextxDelay());
    // Stored last because both tests above need the old value: written before them, the 1 would
    // hide the profile panel on a first run and send it straight on to "Menu".
    PlayerPrefs::SetInt(PrefKeys::kProfile, 1);
}

void Animatorr::Nexxt() {
    StartCoroutine(NextxDelay());
}

Routine Animatorr::NextxDelay() {
    if (Switches().MMreactbanner)
        AdmobAdManager::instance->ShowAdMobRectangleBannerBottomLeft();
    co_await WaitForSeconds(2.0);
    InterstitialIf(Switches().frameinter);
    co_await WaitForSeconds(2.0);
    SceneManager::LoadScene("Menu");
}

void Animatorr::interName() {
    InterstitialIf(Switches().NameINter);
}

void Animatorr::Interchr() {
    InterstitialIf(Switches().ChrINter);
}

void Animatorr::interflag() {
    InterstitialIf(Switches().flaginter);
}
