/*
 * Opens the level buttons whose stored flags are set and turns a choice into a load of the
 * gameplay scene. The number travels in a static that outlives this scene, while a loading panel
 * and adverts cover the wait.
 */
#include "LevelsTT.h"
#include "PrefKeys.h"

#include "AdsManager/AdmobAdManager.h"
#include "platform/core/Require.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Screen.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"

#include <string>

using namespace engine;

void LevelsTT::Describe(Schema<LevelsTT>& s) {
    s.Field("Lockbtn", &LevelsTT::Lockbtn);
    s.Field("UnLockbtn", &LevelsTT::UnLockbtn);
    s.Field("LevelPanel", &LevelsTT::LevelPanel);
    s.Field("LoadingPanel", &LevelsTT::LoadingPanel);
    s.Op("UnlockLevels", &LevelsTT::UnlockLevels);
    s.Op("SelectLevel", &LevelsTT::SelectLevel);
    s.Op("SceneDelay", &LevelsTT::SceneDelay);
}

void LevelsTT::Start() {
    // The scale is global and outlives scenes; left at 0, it would keep the waits in SceneDelay
    // from ending.
    Time::timeScale = 1.0f;
    Application::targetFrameRate = 0;
    Screen::sleepTimeout = SleepTimeout::NeverSleep;
    UnlockLevels();
}

void LevelsTT::UnlockLevels() {
    for (int i = 0; i < UnLockbtn.Length(); ++i) {
        // A button without its flag keeps the state the scene gave it.
        if (PlayerPrefs::GetInt(PrefKeys::LevelDone(i)) != 1)
            continue;
        Require<Button>(UnLockbtn[i]).interactable = true;
        Lockbtn[i]->SetActive(false);
    }
}

void LevelsTT::SelectLevel(int level) {
    // Set before the load, because StoreLevelKey later builds its key from it.
    LevelNo = level;
    LoadingPanel->SetActive(true);
    LevelPanel->SetActive(false);
    StartCoroutine(SceneDelay());
    AdmobAdManager::instance->ShowAdMobRectangleBannerBottomLeft();
}

Routine LevelsTT::SceneDelay() {
    AdmobAdManager::instance->ShowAdmobInterstitialAd();
    co_await WaitForSeconds(3.0);
    AdmobAdManager::instance->HideAdmobBottomLeftBanner();
    co_await WaitForSeconds(0.3);
    SceneManager::LoadScene("FarmerGamePlay");
}
