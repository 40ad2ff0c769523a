/*
 * Runs one parking-jam round from staging to win. Start reads the saved level, instantiates its
 * template and sets up labels, light, orientation and banner; Update then recounts the cars each
 * frame until none is left. GameWin advances the saved level, which the next Start reads, so
 * progress passes between rounds through the preferences and not through CurrentLevel.
 */
#include "Scripts/GameManager.h"
#include "PrefKeys.h"

#include "AdsManager/AdmobAdManager.h"
#include "FirebaseRemoteConfigManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/RenderSettings.h"
#include "platform/time/Time.h"

#include <limits>
#include <string>

using namespace engine;

void GameManager::Describe(Schema<GameManager>& s) {
    s.Field("Levels", &GameManager::Levels);
    s.Field("color", &GameManager::color);
    s.Field("Stars", &GameManager::Stars);
    s.Field("LevelIndicator", &GameManager::LevelIndicator);
    s.Field("GameWinText", &GameManager::GameWinText);
    s.Field("WinUI", &GameManager::WinUI);
    s.Field("GameUI", &GameManager::GameUI);
    s.Field("Cam", &GameManager::Cam);
    s.Field("startTutorialPanel", &GameManager::startTutorialPanel);
    s.Field("LevelCompleted", &GameManager::LevelCompleted);
    s.Field("isActive", &GameManager::isActive);
    s.Field("TotalCars", &GameManager::TotalCars);
    s.Field("CurrentLevel", &GameManager::CurrentLevel);
    s.Op("GameWin", &GameManager::GameWin);
    s.Op("RetryLevel", &GameManager::RetryLevel);
    s.Op("LoadMenu", &GameManager::LoadMenu);
}

int GameManager::CountCars() {
    return static_cast<int>(GameObject::FindGameObjectsWithTag("Player").size());
}

void GameManager::Start() {
    instance = this;
    // A time scale of 0 carried over from an earlier scene would keep the cars' fixed steps from
    // moving them.
    Time::timeScale = 1;
    // Counted before StageLevel adds its cars; Update replaces the figure on its first frame.
    TotalCars = CountCars();
    isActive = false;
    CurrentLevel = PlayerPrefs::GetInt(PrefKeys::kLevel, 0);
    StageLevel();
    startTutorialPanel->SetActive(CurrentLevel == 0);
    // Widened before adding, because GameWin lets the saved level reach the largest int, where
    // adding 1 as an int would overflow.
    const std::string number = std::to_string(static_cast<long long>(CurrentLevel) + 1);
    LevelIndicator->text = "LEVEL : " + number;
    GameWinText->text = number;
    // The range is fixed and does not follow the array's length, so color needs at least five
    // entries.
    RenderSettings::ambientLight = color[Random::Range(0, 5)].ToColor();
    TurnScreen(true);
    AdmobAdManager::instance->HideAllAdmobBanners();
    AdmobAdManager::instance->ShowAdMobBannerTopLeft();
}

// A saved level past the last template (every level won) plays the templates round again.
void GameManager::StageLevel() {
    const int count = Levels.Length();
    if (count == 0) {
        Debug::LogError("GameManager: no level templates in Levels; nothing to play");
        return;
    }
    // The remainder keeps the sign of CurrentLevel, so count is added and the remainder taken
    // again. With 10 templates, level 23 gives 3, and -1 gives -1, then 9.
    const int index = ((CurrentLevel % count) + count) % count;
    const GameObject& level = *Levels[index];
    Instantiate(level, level.transform().position(), level.transform().rotation());
}

void GameManager::Update() {
    TotalCars = CountCars();
    if (TotalCars != 0)
        return;
    LevelCompleted = true;
    // isActive is the latch that keeps the win from repeating on later frames without cars;
    // GameWin sets it first.
    if (!isActive)
        GameWin();
}

void GameManager::GameWin() {
    isActive = true;
    WinUI->SetActive(true);
    GameUI->SetActive(false);
    Stars->Play();
    // Reads the stored level afresh and leaves CurrentLevel at the one being played.
    const int level = PlayerPrefs::GetInt(PrefKeys::kLevel, 0);
    // Saturates rather than wrapping to a negative level.
    if (level < std::numeric_limits<int>::max())
        PlayerPrefs::SetInt(PrefKeys::kLevel, level + 1);
    if (FirebaseRemoteConfigManager::Instance->configData.compinter)
        AdmobAdManager::instance->ShowAdmobInterstitialAd();
}

void GameManager::RetryLevel() {
    SceneManager::LoadScene("Mode2TrafficJam");
}

void GameManager::LoadMenu() {
    AdmobAdManager::instance->HideAdmobTopBanner();
    // Undoes the portrait setting made in Start before the menu loads.
    TurnScreen(false);
    SceneManager::LoadScene("Menu");
}
