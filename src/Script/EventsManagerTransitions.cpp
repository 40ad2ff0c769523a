// The director's cut-scene transitions and its win and death sequences.

#include "Script/EventsManager.h"

#include "Script/Garage.h"
#include "Script/Hit.h"
#include "Script/Interstitial.h"
#include "Script/Staging.h"

#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/vehicle/CarController.h"

using namespace engine;
using namespace staging;

// The truck stage is set up behind the completion panel, using the same staging as Level02.
void EventsManager::L1Finish() {
    RequestInterstitial();
    Show(fieldtractors);
    MinimapRoot().SetActive(true);
    StoreLevelKey();
    StageTruckDrive();
    Show(panels[1]);
}

// Follows L1Finish's pattern for the field stage. The minimap stays off until fildstartAnimOff.
void EventsManager::L2Finish() {
    StoreLevelKey();
    RequestInterstitial();
    MinimapRoot().SetActive(false);
    StageField();
    Place(thirdpersonMan, fildChrPos);
    Show(panels[1]);
}

void EventsManager::CompleteLevel() {
    StoreLevelKey();
    Show(panels[1]);
}

void EventsManager::fildstartAnimOff() {
    SetChaseCamera(6.2f, 1.8f);
    Damping(L5player[2], 0.2f);
    Show(insts[6]);
    Show(thirdperson);
    Hide(fildstartanim);
    MinimapRoot().SetActive(true);
    // The controller is enabled last, after the camera, damping and on-foot player are ready.
    Require<CarController>(L5player[2]).SetEnabled(true);
}

// Undoes what L3AnimDelay and OpeningLevel2 switched off, including the canvas and camera
// components.
void EventsManager::L3Animoff() {
    Show(thirdperson);
    Show(L3Barriers);
    Hide(L3Anim);
    Require<Canvas>(thirdpersonCanvas).SetEnabled(true);
    Require<Camera>(thirdpersonCam).SetEnabled(true);
    Show(insts[5]);
}

void EventsManager::GarageSelect() {
    RequestInterstitial();
    // Both cars are hidden before the chosen one is shown; in the reverse order the choice would
    // be hidden too. The garage index must be valid for this list.
    Hide(l4dummyPlayers[0]);
    Hide(l4dummyPlayers[1]);
    Show(l4dummyPlayers[Garage::_index]);
    Hide(garageCam);
    Hide(garageui);
    Show(L4Anim);
}

void EventsManager::L4Animoff() {
    // The chosen car is put on its marker before it is shown below, so it does not appear
    // elsewhere first.
    Place(L4Racecarplayer[Garage::_index], bmwCarPosL4);
    MinimapRoot().SetActive(true);
    Show(rcccam);
    Show(rcccanvas);
    Hide(L4Anim);
    Show(L4counter);
    Hide(l4dummyPlayers[0]);
    Hide(l4dummyPlayers[1]);
    Show(L4Racecarplayer[Garage::_index]);
    Hide(bmwCarPlayer);
    SetChaseCamera(5.8f, 1.5f, 18.0f);
    Show(insts[1]);
}

void EventsManager::L4ACounterOff() {
    Damping(bmwCar, 0.01f);
    Require<CarController>(bmwCar).speed = 110.0f;
    Hide(l4Chr);
    Show(l4CP);
    Hide(L4counter);
    // The parked cars give way to the driven ones in one step, so both sets are not seen together
    // once the race starts.
    HideAll(DummyRaceCar);
    ShowAll(AIRaceCar);
    Show(racingarrow);
    Hide(l4dummyPlayers[0]);
    Hide(l4dummyPlayers[1]);
    Show(L4Racecarplayer[Garage::_index]);
}

void EventsManager::L5Animoff() {
    Show(L5player[Garage::_index]);
    Place(bmwCarL5, bmwCarPosL4);
    HideAll(DummyRaceCar);
    ShowAll(AIRaceCar);
    ShowAll(policeAICAr);
    Show(rcccam);
    MinimapRoot().SetActive(true);
    Show(rcccanvas);
    Hide(L5Anim);
    Show(rccObj);
    Show(racingarrow);
    SetChaseCamera(5.8f, 1.5f, 18.0f);
    // The hints and slow motion follow three scaled seconds later, once driving has begun.
    StartCoroutine(InstDelay());
}

Routine EventsManager::InstDelay() {
    co_await WaitForSeconds(3.0f);
    Show(l5Inst);
    Show(l5Timer);
    Time::timeScale = 0.5f;
    // Scaled time runs at half speed here, so 1.2 seconds last 1.2 / 0.5 = 2.4 real seconds before
    // normal speed returns and the four groups are hidden.
    co_await WaitForSeconds(1.2f);
    Time::timeScale = 1.0f;
    HideAll(Man1);
    HideAll(Man2);
    HideAll(Man3);
    HideAll(Man4);
}

void EventsManager::ChrANims() {
    // The loop takes pointers so that the lists are not copied. Empty lists are skipped, but each
    // listed man needs an Animator.
    for (List* group : {&Man1, &Man2, &Man3, &Man4})
        for (auto& man : *group)
            Require<Animator>(man).SetBool("Run", true);
}

void EventsManager::MafiaAnim() {
    Show(fildfinish);
    Hide(L6Anim);
    Hide(l4CP);
    Hide(L5player[0]);
    Hide(L5player[1]);
}

void EventsManager::L6TimeLine() {
    Hide(policeAICAr[0]);
    Hide(L4Racecarplayer[Garage::_index]);
    Hide(L6Anim);
    Hide(fade);
    Hide(l4CP);
    Hide(L5player[0]);
    Hide(L5player[1]);
    Place(bmwCar, bmwCarPosL3);
    GameObject& firstChild = bmwCar->transform().GetChild(0).gameObject();
    // The child is active when bmwCar is shown and is switched off only afterwards, so if the car
    // was hidden the child becomes active with it for a moment. Moving either call changes that.
    firstChild.SetActive(true);
    Show(bmwCar);
    firstChild.SetActive(false);
    Damping(bmwCar, 0.01f);
    Show(rccObj);
    Show(rcccam);
    Hide(l1img);
    MinimapRoot().SetActive(true);
    Show(rcccanvas);
    Show(L6CP);
    SetChaseCamera(5.5f, 1.45f);
    Hide(fildfinish);
    Show(insts[2]);
    Show(mafia);
}

void EventsManager::L7TimeLine() {
    Hide(fade);
    Hide(L6CP);
    Hide(L7Dummy);
    Show(rccObj);
    Show(rcccam);
    MinimapRoot().SetActive(true);
    Show(rcccanvas);
    Show(L7CP);
    Hide(L7Anim);
    Hide(l1img);
    SetChaseCamera(20.0f, 7.0f, 18.5f);
    Show(insts[3]);
}

void EventsManager::L1insthide() {
    Hide(insts[4]);
}

void EventsManager::FieldOff() {}

// Only counts; Update notices the fourth kill and starts the win sequence.
void EventsManager::EnemyCount() {
    ++enemyDie;
}

void EventsManager::PlayerDie() {
    StartCoroutine(Delay());
}

// Runs for 3 + 3 + 4 = 10 scaled seconds: the view changes after 3, victory shows after 6 and the
// completion panel after 10.
Routine EventsManager::AgainStart() {
    ++enemyDie;
    co_await WaitForSeconds(3.0f);
    Require<Camera>(thirdpersonCam).SetEnabled(false);
    Show(chrcam);
    co_await WaitForSeconds(3.0f);
    Show(victory);
    RequestInterstitial();
    co_await WaitForSeconds(4.0f);
    Show(panels[1]);
}

// Keeps the timing of AgainStart but ends by reloading the scene, and since the level number is
// unchanged the same level starts over.
Routine EventsManager::Delay() {
    co_await WaitForSeconds(3.0f);
    Require<Camera>(thirdpersonCam).SetEnabled(false);
    Show(chrcam);
    co_await WaitForSeconds(3.0f);
    Show(loser);
    co_await WaitForSeconds(4.0f);
    ReloadActiveScene();
}
