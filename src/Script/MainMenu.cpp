/*
 * Runs the main menu on top of the preference store. Start loads the stored volumes into the
 * sliders and pushes them through the same Change methods that are registered for the interface;
 * those apply a setting and write it back. Panels and highlight rows are cleared whole before one
 * entry goes on. The coin label is read from the store every frame, so the reward callback can
 * raise the balance without touching the menu.
 */
#include "MainMenu.h"
#include "PrefKeys.h"

#include "AdsManager/AdmobAdManager.h"
#include "FirebaseRemoteConfigManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Screen.h"
#include "platform/services/Analytics.h"
#include "platform/vehicle/SteeringMode.h"

#include <algorithm>
#include <limits>
#include <string>

using namespace engine;

namespace {

constexpr int kCoinsPerReward = 1000;

// Empty slots are skipped, so a list may have gaps.
void DeactivateSet(const MainMenu::Objects& objects) {
    for (const Ref<GameObject>& o : objects)
        if (o)
            o->SetActive(false);
}

// Deactivates every set entry of the list, then activates entry index.
void HighlightOnly(MainMenu::Objects& objects, int index) {
    DeactivateSet(objects);
    // Comes after the clearing because the entry is in the same list; index must name a filled
    // slot.
    objects[index]->SetActive(true);
}

// Seeds a volume at full. A stored 0 counts as present, so a muted setting survives the next
// start.
void CreateIfAbsent(const std::string& key) {
    if (!PlayerPrefs::HasKey(key))
        PlayerPrefs::SetFloat(key, 1.0f);
}

} // namespace

void MainMenu::Describe(Schema<MainMenu>& s) {
    s.Field("allPanels", &MainMenu::allPanels);
    s.Field("menuPanel", &MainMenu::menuPanel);
    s.Field("loadingPanel", &MainMenu::loadingPanel);
    s.Field("coinsText", &MainMenu::coinsText);
    s.Field("settingHeaderSelecctedImages", &MainMenu::settingHeaderSelecctedImages);
    s.Field("settingPanel", &MainMenu::settingPanel);
    s.Field("graphicsSelectedImages", &MainMenu::graphicsSelectedImages);
    s.Field("controlsSelectedImages", &MainMenu::controlsSelectedImages);
    s.Field("musicSlider", &MainMenu::musicSlider);
    s.Field("soundSlider", &MainMenu::soundSlider);
    s.Field("bgm", &MainMenu::bgm);
    s.Op("SwitchToPanel", &MainMenu::SwitchToPanel);
    s.Op("ChangeSettingPanel", &MainMenu::ChangeSettingPanel);
    s.Op("ChangeSound", &MainMenu::ChangeSound);
    s.Op("ChangeMusic", &MainMenu::ChangeMusic);
    s.Op("ChangeGraphics", &MainMenu::ChangeGraphics);
    s.Op("ChangeControl", &MainMenu::ChangeControl);
    s.Op("GetFreeCoins", &MainMenu::GetFreeCoins);
    s.Op("ParkingJamMode", &MainMenu::ParkingJamMode);
    s.Op("LoadParkingMode", &MainMenu::LoadParkingMode);
    s.Op("GameQuit", &MainMenu::GameQuit);
    s.Op("OpenLink", &MainMenu::OpenLink);
}

void MainMenu::Start() {
    Analytics::LogEvent("MainMenu_Enter");
    SwitchToPanel(menuPanel);
    CreateIfAbsent(PrefKeys::kSound);
    CreateIfAbsent(PrefKeys::kMusic);
    // The sliders must take the stored values before ChangeSound and ChangeMusic run: both read
    // the slider and would otherwise overwrite the store with its scene value.
    musicSlider->SetValue(PlayerPrefs::GetFloat(PrefKeys::kMusic));
    soundSlider->SetValue(PlayerPrefs::GetFloat(PrefKeys::kSound));
    ChangeSound();
    ChangeMusic();
    ChangeGraphics(PlayerPrefs::GetInt(PrefKeys::kGraphics));
    const GameConfigData& switches = FirebaseRemoteConfigManager::Instance->configData;
    if (switches.LeftBanner)
        AdmobAdManager::instance->ShowAdMobBannerTopLeft();
    if (switches.RightBanner)
        AdmobAdManager::instance->ShowAdMobBannerTopRight();
}

void MainMenu::Update() {
    coinsText->text = std::to_string(PlayerPrefs::GetInt(PrefKeys::kTotalCash));
}

// A panel that is not in allPanels would still appear, but the next switch would leave it up.
void MainMenu::SwitchToPanel(Ref<GameObject> panel) {
    DeactivateSet(allPanels);
    panel->SetActive(true);
}

// One index serves both lists, so their order must match.
void MainMenu::ChangeSettingPanel(int index) {
    DeactivateSet(settingPanel);
    DeactivateSet(settingHeaderSelecctedImages);
    settingPanel[index]->SetActive(true);
    settingHeaderSelecctedImages[index]->SetActive(true);
}

// The listener scales all sound, music included, while ChangeMusic sets only bgm: with sound at
// 0.5 and music at 0.4, the music is heard at 0.2.
void MainMenu::ChangeSound() {
    const float value = soundSlider->value();
    AudioListener::SetVolume(value);
    PlayerPrefs::SetFloat(PrefKeys::kSound, value);
}

void MainMenu::ChangeMusic() {
    const float value = musicSlider->value();
    bgm->SetVolume(value);
    PlayerPrefs::SetFloat(PrefKeys::kMusic, value);
}

void MainMenu::ChangeGraphics(int index) {
    HighlightOnly(graphicsSelectedImages, index);
    QualitySettings::SetQualityLevel(index);
    PlayerPrefs::SetInt(PrefKeys::kGraphics, index);
}

// An index outside 0 to 2 leaves the steering mode as it was, though the highlight and the stored
// number still follow the index.
void MainMenu::ChangeControl(int index) {
    switch (index) {
    case 0:
        MobileSteering::SetMode(SteeringMode::SteeringWheel);
        break;
    case 1:
        MobileSteering::SetMode(SteeringMode::TouchScreen);
        break;
    case 2:
        MobileSteering::SetMode(SteeringMode::Tilt);
        break;
    default:
        break;
    }
    HighlightOnly(controlsSelectedImages, index);
    PlayerPrefs::SetInt(PrefKeys::kControl, index);
}

void MainMenu::GetFreeCoins() {
    AdmobAdManager::instance->Show_RewardedVideoAd_RewardedIntersitialAd(&MainMenu::AssignCoins);
}

void MainMenu::AssignCoins() {
    // A full purse stays full rather than wrapping round to a debt.
    const long long cash =
        static_cast<long long>(PlayerPrefs::GetInt(PrefKeys::kTotalCash)) + kCoinsPerReward;
    // The sum is made in long long so that it can pass the int range before being cut: 2147483000
    // + 1000 = 2147484000 is stored as 2147483647.
    PlayerPrefs::SetInt(PrefKeys::kTotalCash, static_cast<int>(std::min<long long>(
                                                  cash, std::numeric_limits<int>::max())));
}

void MainMenu::ParkingJamMode() {
    // Started by name, so the string must stay equal to the one registered in Describe; the
    // compiler would not notice a mismatch.
    StartCoroutine("LoadParkingMode");
}

Routine MainMenu::LoadParkingMode() {
    SwitchToPanel(loadingPanel);
    co_await WaitForSeconds(3.0);
    SceneManager::LoadScene("Mode2TrafficJam");
}

void MainMenu::GameQuit() {
    Application::Quit();
}

void MainMenu::OpenLink(std::string link) {
    Application::OpenURL(link);
}
