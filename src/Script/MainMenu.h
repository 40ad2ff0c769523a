#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

// The main menu: its panels, the stored sound, music, graphics and steering settings, the coin
// balance, free coins for a rewarded advert, the way into the parking-jam mode, quit and links.
class MainMenu : public engine::Component {
public:
    using Objects = engine::Array<engine::Ref<engine::GameObject>>;

    // Hidden, every one that is set, before a panel is shown.
    Objects allPanels;
    engine::Ref<engine::GameObject> menuPanel;
    engine::Ref<engine::GameObject> loadingPanel;
    engine::Ref<engine::Text> coinsText;
    // Entry i is the highlight of the tab of settingPanel[i].
    Objects settingHeaderSelecctedImages;
    Objects settingPanel;
    // Entry i marks quality level i.
    Objects graphicsSelectedImages;
    // Entry i marks steering choice i.
    Objects controlsSelectedImages;
    engine::Ref<engine::Slider> musicSlider;
    engine::Ref<engine::Slider> soundSlider;
    engine::Ref<engine::AudioSource> bgm;

    static void Describe(engine::Schema<MainMenu>& s);

    void Start() override;
    void Update() override;

    void SwitchToPanel(engine::Ref<engine::GameObject> panel);
    void ChangeSettingPanel(int index);
    void ChangeSound();
    void ChangeMusic();
    void ChangeGraphics(int index);
    void ChangeControl(int index);
    void GetFreeCoins();
    // The reward: it touches only the store, so it may run after the menu has gone.
    static void AssignCoins();
    void ParkingJamMode();
    engine::Routine LoadParkingMode();
    void GameQuit();
    void OpenLink(std::string link);
};
