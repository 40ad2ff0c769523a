#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"
#include "platform/ui/Text.h"

#include <string>

// A small menu screen: the saved parking-jam level, a play button and two link buttons.
class MenuManager : public engine::Component {
public:
    static void Describe(engine::Schema<MenuManager>& s);

    std::string MoreGamesURL;
    std::string RateUsURL;
    engine::Ref<engine::Text> LevelText;

    void Start() override;
    void LoadGame();
    void MoreGames();
    void RateUs();
};
