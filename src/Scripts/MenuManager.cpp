/*
 * Shows the saved parking-jam level and offers three operations: one loads the "Game" scene, the
 * other two open the links held in the URL fields.
 */
#include "Scripts/MenuManager.h"
#include "PrefKeys.h"

#include "platform/core/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Screen.h"

using namespace engine;

void MenuManager::Describe(Schema<MenuManager>& s) {
    s.Field("MoreGamesURL", &MenuManager::MoreGamesURL);
    s.Field("RateUsURL", &MenuManager::RateUsURL);
    s.Field("LevelText", &MenuManager::LevelText);
    s.Op("LoadGame", &MenuManager::LoadGame);
    s.Op("MoreGames", &MenuManager::MoreGames);
    s.Op("RateUs", &MenuManager::RateUs);
}

void MenuManager::Start() {
    // The stored level counts from 0 and the label from 1; the wider type keeps the addition from
    // overflowing at the largest int.
    const long long level = PlayerPrefs::GetInt(PrefKeys::kLevel, 0);
    LevelText->text = "Current Level : " + std::to_string(level + 1);
}

void MenuManager::LoadGame() {
    SceneManager::LoadScene("Game");
}

void MenuManager::MoreGames() {
    Application::OpenURL(MoreGamesURL);
}

void MenuManager::RateUs() {
    Application::OpenURL(RateUsURL);
}
