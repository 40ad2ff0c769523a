#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"
#include "platform/render/Color32.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Text.h"

// The parking-jam scene's manager: stages the saved level, counts the cars that are left and
// declares the win once, at the first frame without a car.
class GameManager : public engine::Component {
public:
    static inline engine::Ref<GameManager> instance;

    static void Describe(engine::Schema<GameManager>& s);
    static void ResetStatics() { instance = nullptr; }

    engine::Array<engine::Ref<engine::GameObject>> Levels;
    engine::Array<engine::Color32> color;
    engine::Ref<engine::ParticleSystem> Stars;
    engine::Ref<engine::Text> LevelIndicator;
    engine::Ref<engine::Text> GameWinText;
    engine::Ref<engine::GameObject> WinUI;
    engine::Ref<engine::GameObject> GameUI;
    engine::Ref<engine::GameObject> Cam;
    engine::Ref<engine::GameObject> startTutorialPanel;
    bool LevelCompleted = false;
    bool isActive = false;
    int TotalCars = 0;
    int CurrentLevel = 0;

    void Start() override;
    void Update() override;

    void GameWin();
    void RetryLevel();
    void LoadMenu();

private:
    [[nodiscard]] static int CountCars();
    void StageLevel();
    // Portrait (or landscape left), turning by itself only between the two of that kind.
    static void TurnScreen(bool portrait);
};
