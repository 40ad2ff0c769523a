// The director's buttons: level flow, pause, time scale, links, steering choice and music.

#include "PrefKeys.h"
#include "Script/EventsManager.h"

#include "Script/Interstitial.h"
#include "Script/LevelsTT.h"
#include "Script/Staging.h"

#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Screen.h"
#include "platform/time/Time.h"
#include "platform/ui/Slider.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/PlayerVehicle.h"
#include "platform/vehicle/SteeringMode.h"

using namespace engine;
using namespace staging;

// LevelNo has to be raised before the reload, because the new scene's Start reads it to choose the
// level. With seven entries in Levels, 5 becomes 6 and reloads, while 6 goes to the menu and stays
// 6.
void EventsManager::Nextt() {
    if (LevelsTT::LevelNo >= Levels.Length() - 1) {
        SceneManager::LoadScene("Menu");
        return;
    }
    ++LevelsTT::LevelNo;
    ReloadActiveScene();
}

// LevelNo is left alone, so the reload stages the same level again.
void EventsManager::RestartTT() {
    Hide(rcccam);
    ReloadActiveScene();
}

void EventsManager::Home() {
    RequestInterstitial();
    SceneManager::LoadScene("Menu");
}

// Leaves the time scale at its current value: the car is held back by a damping of 5 while the
// rest of the scene runs on. ResumeGame must follow to bring the damping down to 0.01.
void EventsManager::PauseGame() {
    Show(panels[0]);
    PlayerDrag();
    RequestInterstitial();
}

void EventsManager::ResumeGame() {
    PlayerDragOf();
    Hide(panels[0]);
}

void EventsManager::SetPlayerDamping(float damping) {
    CarController* car = PlayerVehicle::Get().get();
    // Stages on foot may have no player vehicle; the pause buttons then change only their panel.
    if (!car)
        return;
    Damping(Object(&car->gameObject()), damping);
}

void EventsManager::PlayerDrag() {
    SetPlayerDamping(5.0f);
}

void EventsManager::PlayerDragOf() {
    SetPlayerDamping(0.01f);
}

// The freeze comes one second after the call, not at once. NormalTime or the next scene's Start
// sets the scale back to 1.
void EventsManager::ZeroTime() {
    StartCoroutine(TimeDelay());
}

Routine EventsManager::TimeDelay() {
    co_await WaitForSeconds(1.0f);
    Time::timeScale = 0.0f;
}

void EventsManager::NormalTime() {
    Time::timeScale = 1.0f;
}

void EventsManager::Links(std::string url) {
    Application::OpenURL(url);
}

void EventsManager::ExitGame() {
    Application::Quit();
}

void EventsManager::VolumeSavee() {
    PlayerPrefs::SetInt(PrefKeys::kVolume00, 1);
}

// Needs at least three entries in musicSLiders, each carrying a Slider. The music buttons work
// through the sliders alone.
void EventsManager::SetSliders(float value) {
    for (int i = 0; i < 3; ++i)
        Require<Slider>(musicSLiders[i]).SetValue(value);
}

void EventsManager::MusiccOff() {
    SetSliders(0.0f);
}

void EventsManager::MusiccOnn() {
    SetSliders(0.7f);
}

// Exactly one of the three highlights shown.
void EventsManager::Highlight(int entry) {
    for (int i = 0; i < 3; ++i)
        controlimg[i]->SetActive(i == entry);
}

// index names the mode this press will apply, not the current one, and the modes go round 0, 1, 2,
// 0. The preference holds the mode plus one: a press with index 1 selects the steering wheel,
// highlights entry 1, stores 2 and leaves index at 2.
void EventsManager::SetMobileController() {
    switch (index) {
    case 0:
        MobileSteering::SetMode(SteeringMode::TouchScreen);
        index = 1;
        Highlight(0);
        PlayerPrefs::SetInt(PrefKeys::kControllss, 1);
        break;
    case 1:
        MobileSteering::SetMode(SteeringMode::SteeringWheel);
        Debug::Log("steering");
        Highlight(1);
        PlayerPrefs::SetInt(PrefKeys::kControllss, 2);
        index = 2;
        break;
    case 2:
        MobileSteering::SetMode(SteeringMode::Tilt);
        PlayerPrefs::SetInt(PrefKeys::kControllss, 3);
        Debug::Log("steering");
        Highlight(2);
        index = 0;
        break;
    default:
        break;
    }
}

// Picks a mode directly and stores it in the same one-based form, so 2 selects tilt and stores 3.
// It changes neither index nor the highlights, and a number outside 0 to 2 is ignored.
void EventsManager::SetMobileControllerMenu(int indexmenu) {
    static constexpr SteeringMode kModes[] = {SteeringMode::TouchScreen,
                                              SteeringMode::SteeringWheel, SteeringMode::Tilt};
    if (indexmenu < 0 || indexmenu > 2)
        return;
    MobileSteering::SetMode(kModes[indexmenu]);
    PlayerPrefs::SetInt(PrefKeys::kControllss, indexmenu + 1);
}

// Shows the stored choice without applying a steering mode. A stored value outside 1 to 3 matches
// no pass and leaves the highlights as they were.
void EventsManager::ControlBtns() {
    for (int stored = 1; stored <= 3; ++stored)
        if (PlayerPrefs::GetInt(PrefKeys::kControllss) == stored)
            Highlight(stored - 1);
}
