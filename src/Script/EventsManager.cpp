/*
 * Turns the process-wide LevelsTT::LevelNo into a staged scene. Start checks the number, shows the
 * matching entry of Levels and passes to ModeGameplay, which picks one opening. An opening is a
 * run of Show, Hide and Place steps on scene objects, with coroutines where a step has to wait; an
 * object it does not name keeps the state it already had. Several openings reach the minimap or
 * the first animation through Hit::instance, so Hit::Start has to run before them. Update works
 * apart from the staging: it refreshes the coin label and watches enemyDie to begin the win
 * sequence once.
 */
#include "Script/EventsManager.h"
#include "PrefKeys.h"

#include "Script/Garage.h"
#include "Script/Hit.h"
#include "Script/LevelsTT.h"
#include "Script/Staging.h"
#include "Script/VehiclePlayer.h"

#include "platform/core/Log.h"
#include "platform/core/Require.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/ChaseCamera.h"

#include <string>

using namespace engine;
using namespace staging;

// The strings are the names under which the scene reaches these members, so renaming a member must
// leave its string alone. The private run-time state, gangWon_ and cashText_, is not registered
// and begins fresh with each new component.
void EventsManager::Describe(Schema<EventsManager>& s) {
    s.Field("enemyDie", &EventsManager::enemyDie);
    s.Field("index", &EventsManager::index);
    s.Field("Levels", &EventsManager::Levels);
    s.Field("scriptplayer", &EventsManager::scriptplayer);
    s.Field("panels", &EventsManager::panels);
    s.Field("loading", &EventsManager::loading);
    s.Field("TotalCoins", &EventsManager::TotalCoins);
    s.Field("insts", &EventsManager::insts);
    s.Field("controlimg", &EventsManager::controlimg);
    s.Field("musicSLiders", &EventsManager::musicSLiders);
    s.Field("musicionn", &EventsManager::musicionn);
    s.Field("musicioof", &EventsManager::musicioof);
    s.Field("sounds", &EventsManager::sounds);
    s.Field("bgm", &EventsManager::bgm);
    s.Field("menubgm", &EventsManager::menubgm);
    s.Field("skyboxx", &EventsManager::skyboxx);
    s.Field("victory", &EventsManager::victory);
    s.Field("loser", &EventsManager::loser);
    s.Field("fade", &EventsManager::fade);
    s.Field("l1img", &EventsManager::l1img);
    s.Field("racingarrow", &EventsManager::racingarrow);
    s.Field("garageCam", &EventsManager::garageCam);
    s.Field("garageui", &EventsManager::garageui);
    s.Field("l5Inst", &EventsManager::l5Inst);
    s.Field("l5Timer", &EventsManager::l5Timer);
    s.Field("L4counter", &EventsManager::L4counter);
    s.Field("rccObj", &EventsManager::rccObj);
    s.Field("rcccam", &EventsManager::rcccam);
    s.Field("rcccanvas", &EventsManager::rcccanvas);
    s.Field("thirdperson", &EventsManager::thirdperson);
    s.Field("thirdpersonMan", &EventsManager::thirdpersonMan);
    s.Field("thirdpersonCam", &EventsManager::thirdpersonCam);
    s.Field("thirdpersonCanvas", &EventsManager::thirdpersonCanvas);
    s.Field("chrcam", &EventsManager::chrcam);
    s.Field("thirdpersonPos", &EventsManager::thirdpersonPos);
    s.Field("thirdpersonPosL1", &EventsManager::thirdpersonPosL1);
    s.Field("thirdpersonPosL4", &EventsManager::thirdpersonPosL4);
    s.Field("fildChrPos", &EventsManager::fildChrPos);
    s.Field("truck", &EventsManager::truck);
    s.Field("tractor", &EventsManager::tractor);
    s.Field("fieldtractors", &EventsManager::fieldtractors);
    s.Field("bmwCar", &EventsManager::bmwCar);
    s.Field("bmwCarL5", &EventsManager::bmwCarL5);
    s.Field("bmwCarPlayer", &EventsManager::bmwCarPlayer);
    s.Field("bmwCarPosL3", &EventsManager::bmwCarPosL3);
    s.Field("bmwCarPosL4", &EventsManager::bmwCarPosL4);
    s.Field("RaceSP", &EventsManager::RaceSP);
    s.Field("Racecarplayer", &EventsManager::Racecarplayer);
    s.Field("L4Racecarplayer", &EventsManager::L4Racecarplayer);
    s.Field("l4dummyPlayers", &EventsManager::l4dummyPlayers);
    s.Field("L5player", &EventsManager::L5player);
    s.Field("DummyRaceCar", &EventsManager::DummyRaceCar);
    s.Field("AIRaceCar", &EventsManager::AIRaceCar);
    s.Field("policeAICAr", &EventsManager::policeAICAr);
    s.Field("garageDumyCar", &EventsManager::garageDumyCar);
    s.Field("L5DummyCar", &EventsManager::L5DummyCar);
    s.Field("L1StartAnim", &EventsManager::L1StartAnim);
    s.Field("finishtimeline", &EventsManager::finishtimeline);
    s.Field("finishtimeline0", &EventsManager::finishtimeline0);
    s.Field("finishtimeline1", &EventsManager::finishtimeline1);
    s.Field("fildstartanim", &EventsManager::fildstartanim);
    s.Field("L3Anim", &EventsManager::L3Anim);
    s.Field("L4Anim", &EventsManager::L4Anim);
    s.Field("L5Anim", &EventsManager::L5Anim);
    s.Field("L6Anim", &EventsManager::L6Anim);
    s.Field("L7Anim", &EventsManager::L7Anim);
    s.Field("fildfinish", &EventsManager::fildfinish);
    s.Field("L1Chrs", &EventsManager::L1Chrs);
    s.Field("L2Chrs", &EventsManager::L2Chrs);
    s.Field("dummychrL3", &EventsManager::dummychrL3);
    s.Field("L3Bacha", &EventsManager::L3Bacha);
    s.Field("l4Chr", &EventsManager::l4Chr);
    s.Field("L5Person", &EventsManager::L5Person);
    s.Field("L7Dummy", &EventsManager::L7Dummy);
    s.Field("racingPeople", &EventsManager::racingPeople);
    s.Field("Man1", &EventsManager::Man1);
    s.Field("Man2", &EventsManager::Man2);
    s.Field("Man3", &EventsManager::Man3);
    s.Field("Man4", &EventsManager::Man4);
    s.Field("mafia", &EventsManager::mafia);
    s.Field("L1CP", &EventsManager::L1CP);
    s.Field("L2CP", &EventsManager::L2CP);
    s.Field("l4CP", &EventsManager::l4CP);
    s.Field("L6CP", &EventsManager::L6CP);
    s.Field("L7CP", &EventsManager::L7CP);
    s.Field("L1finishpoint", &EventsManager::L1finishpoint);
    s.Field("L3CARtrigger", &EventsManager::L3CARtrigger);
    s.Field("L3CARtriggerA", &EventsManager::L3CARtriggerA);
    s.Field("L3Barriers", &EventsManager::L3Barriers);
    s.Field("L4driver", &EventsManager::L4driver);

    // These operations can be called by name at any moment, in addition to the calls made from
    // ModeGameplay. The private openings and coroutines are kept out of the list, so they are
    // reached only through the class's own methods.
    s.Op("Level02", &EventsManager::Level02);
    s.Op("Level03", &EventsManager::Level03);
    s.Op("L2FieldFinish", &EventsManager::L2FieldFinish);
    s.Op("L1Finish", &EventsManager::L1Finish);
    s.Op("L2Finish", &EventsManager::L2Finish);
    s.Op("CompleteLevel", &EventsManager::CompleteLevel);
    s.Op("fildstartAnimOff", &EventsManager::fildstartAnimOff);
    s.Op("L3Animoff", &EventsManager::L3Animoff);
    s.Op("GarageSelect", &EventsManager::GarageSelect);
    s.Op("L4Animoff", &EventsManager::L4Animoff);
    s.Op("L4ACounterOff", &EventsManager::L4ACounterOff);
    s.Op("L5Animoff", &EventsManager::L5Animoff);
    s.Op("ChrANims", &EventsManager::ChrANims);
    s.Op("MafiaAnim", &EventsManager::MafiaAnim);
    s.Op("L6TimeLine", &EventsManager::L6TimeLine);
    s.Op("L7TimeLine", &EventsManager::L7TimeLine);
    s.Op("L1insthide", &EventsManager::L1insthide);
    s.Op("FieldOff", &EventsManager::FieldOff);
    s.Op("EnemyCount", &EventsManager::EnemyCount);
    s.Op("PlayerDie", &EventsManager::PlayerDie);
    s.Op("Nextt", &EventsManager::Nextt);
    s.Op("RestartTT", &EventsManager::RestartTT);
    s.Op("Home", &EventsManager::Home);
    s.Op("PauseGame", &EventsManager::PauseGame);
    s.Op("ResumeGame", &EventsManager::ResumeGame);
    s.Op("PlayerDrag", &EventsManager::PlayerDrag);
    s.Op("PlayerDragOf", &EventsManager::PlayerDragOf);
    s.Op("ZeroTime", &EventsManager::ZeroTime);
    s.Op("NormalTime", &EventsManager::NormalTime);
    s.Op("Links", &EventsManager::Links);
    s.Op("ExitGame", &EventsManager::ExitGame);
    s.Op("VolumeSavee", &EventsManager::VolumeSavee);
    s.Op("MusiccOff", &EventsManager::MusiccOff);
    s.Op("MusiccOnn", &EventsManager::MusiccOnn);
    s.Op("SetMobileController", &EventsManager::SetMobileController);
    s.Op("SetMobileControllerMenu", &EventsManager::SetMobileControllerMenu);
    s.Op("ControlBtns", &EventsManager::ControlBtns);
}

// Scene start and level staging.

void EventsManager::Start() {
    // Time scale outlives a scene load, and ZeroTime or Farming::LevelComp may have changed it, so
    // each start puts it back to 1.
    Time::timeScale = 1.0f;
    Screen::sleepTimeout = SleepTimeout::NeverSleep;
    instance = this;
    Hide(loading);
    // Level select passes only staged numbers; any other is a scene or caller fault, named.
    if (LevelsTT::LevelNo < 0 || LevelsTT::LevelNo >= Levels.Length())
        throw RuntimeError("LevelsTT.LevelNo " + std::to_string(LevelsTT::LevelNo) +
                           " names no level root: Levels holds " + std::to_string(Levels.Length()));
    // Only after the range check, as LevelNo is used directly as the index: with seven roots, 0 to
    // 6 pass and 7 throws. The root is shown before ModeGameplay stages the objects of the level.
    Show(Levels[LevelsTT::LevelNo]);
    ModeGameplay();
}

// The label follows the saved cash, not a copy held here, so a change made by other code appears
// without a call to this class. An absent key reads as 0.
void EventsManager::Update() {
    const int cash = PlayerPrefs::GetInt(PrefKeys::kTotalCash, 0);
    TotalCoins->text = cashText_.Get(cash, [cash] { return std::to_string(cash); });
    // At least four down, so that two kills in one frame cannot step over the count.
    if (!gangWon_ && enemyDie >= 4) {
        // Set before the coroutine starts, because enemyDie stays at four or more and the test
        // would otherwise start AgainStart again on every later frame.
        gangWon_ = true;
        StartCoroutine(AgainStart());
    }
}

// Runs at most one opening, since none of them changes LevelNo. The method names and log labels
// follow another numbering than LevelNo: 0 runs Level03 and logs "L3", 3 runs L2FieldFinish and
// logs "L4", and 6 runs OpeningLevel6 and logs "L1". Go by the number compared here when adding or
// moving a level.
void EventsManager::ModeGameplay() {
    if (LevelsTT::LevelNo == 6)
        OpeningLevel6();
    if (LevelsTT::LevelNo == 1) {
        Debug::Log("L2");
        Level02();
    }
    if (LevelsTT::LevelNo == 0) {
        Debug::Log("L3");
        // Level03 places the on-foot player but does not change whether it is shown, so the hiding
        // belongs to this path and not to a direct call of the operation.
        Hide(thirdperson);
        Level03();
    }
    if (LevelsTT::LevelNo == 3) {
        L2FieldFinish();
        Debug::Log("L4");
    }
    if (LevelsTT::LevelNo == 4)
        OpeningLevel4();
    if (LevelsTT::LevelNo == 5)
        OpeningLevel5();
    if (LevelsTT::LevelNo == 2)
        OpeningLevel2();
}

// Places the player before showing it, so that it does not appear at its old position. The rest of
// this opening is timed by Hit: L1Anim starts a coroutine that removes the opening objects and the
// fade in steps, while this method returns at once.
void EventsManager::OpeningLevel6() {
    Debug::Log("L1");
    Show(L1Chrs);
    Hide(L1StartAnim);
    Hide(menubgm);
    Place(thirdpersonMan, thirdpersonPosL1);
    Show(thirdperson);
    Hit::instance->L1Anim();
}

// Serves both as the opening for LevelNo 1 and as an operation, so it sets the driving stage up in
// full instead of relying on what an earlier stage left shown.
void EventsManager::Level02() {
    MinimapRoot().SetActive(true);
    StageTruckDrive();
    Show(insts[0]);
}

// The truck with its checkpoints and camera, the first driving stage.
void EventsManager::StageTruckDrive() {
    Show(rccObj);
    Hide(L1finishpoint);
    Hide(L1StartAnim);
    Hide(thirdperson);
    Show(truck);
    Hide(tractor);
    Show(rcccam);
    Show(rcccanvas);
    Hide(finishtimeline);
    Show(L2CP);
    Show(L2Chrs);
    Hide(L1Chrs);
    Hide(L1CP);
    // The camera object was shown above, and its ChaseCamera component is required to exist. This
    // form also sets the pitch, which stays at 18.5 through later calls that give distance and
    // height only.
    SetChaseCamera(7.2f, 2.2f, 18.5f);
}

// StageField clears away the truck stage first; what follows adds the field cut-scene and its
// trigger and puts the on-foot player at the field position.
void EventsManager::Level03() {
    StageField();
    Show(fildstartanim);
    Show(L3CARtriggerA);
    Place(thirdpersonMan, fildChrPos);
}

// The truck freed before it is hidden, so that it comes back free; the field vehicle at its
// start.
void EventsManager::StageField() {
    Hide(L2CP);
    Hide(L2Chrs);
    Damping(truck, 0.01f);
    // A kinematic body ignores forces, so the truck could not drive when shown again if this were
    // left set. The damping of 0.01 is the same value PlayerDragOf uses to release a car.
    Require<Rigidbody>(truck).isKinematic = false;
    Hide(truck);
    Hide(finishtimeline0);
    Hide(dummychrL3);
    // L5player mixes roles by position: entry 4 is shown, entry 2 is moved and entry 3 is its
    // destination. The list therefore needs at least five entries, and their order matters.
    Show(L5player[4]);
    Place(L5player[2], L5player[3]);
}

// Opens LevelNo 3 and is also an operation. It shows the on-foot player at thirdpersonPos, then
// leaves the change to the racing cut-scene to L3AnimDelay three seconds later.
void EventsManager::L2FieldFinish() {
    // Farming::LevelComp raises the time scale to 2 and does not lower it, so when this stage
    // follows the farming one, normal speed returns here.
    Time::timeScale = 1.0f;
    Require<CarController>(tractor).StartEngine();
    Hide(L2CP);
    Hide(finishtimeline1);
    Hide(dummychrL3);
    Show(L3Bacha);
    Show(L3CARtrigger);
    Show(thirdperson);
    Hide(insts[7]);
    Place(thirdpersonMan, thirdpersonPos);
    StartCoroutine(L3AnimDelay());
}

Routine EventsManager::L3AnimDelay() {
    co_await WaitForSeconds(3.0f);
    Hide(thirdperson);
    Show(racingPeople);
    ShowAll(DummyRaceCar);
    Show(L3Anim);
    // Hide switches off an object, whereas the canvas and camera are disabled as components.
    // Showing thirdperson again does not by itself enable them, so a stage that returns to the
    // on-foot player has to do that too.
    Require<Canvas>(thirdpersonCanvas).SetEnabled(false);
    Require<Camera>(thirdpersonCam).SetEnabled(false);
}

void EventsManager::OpeningLevel4() {
    Show(sounds[0]);
    MinimapRoot().SetActive(false);
    Hide(rcccanvas);
    Hide(insts[1]);
    Show(insts[8]);
    Show(l4dummyPlayers[0]);
    // Uses Garage::_index as it stands on entry, so Racecarplayer needs an entry for each carousel
    // vehicle, in the same order. With _index at 2, Racecarplayer[2] goes to RaceSP. The car is
    // only placed here, not shown.
    Place(Racecarplayer[Garage::_index], RaceSP);
    Show(L5Person);
    Hide(rcccam);
    // The garage view takes over from the chase camera, which is hidden just before it together
    // with the driving canvas.
    Show(garageCam);
    Show(garageui);
    Show(garageDumyCar);
    Hide(L5DummyCar);
}

void EventsManager::OpeningLevel5() {
    Show(bgm[0]);
    Debug::Log("L6");
    MinimapRoot().SetActive(false);
    Hide(thirdperson);
    // The coroutine waits on its own, so L6Anim is shown without waiting for the half second in
    // which the sky object is off.
    StartCoroutine(SkyDelay());
    Show(L6Anim);
}

Routine EventsManager::SkyDelay() {
    Hide(skyboxx);
    co_await WaitForSeconds(0.5f);
    Show(skyboxx);
}

// Reaches the same L3Anim cut-scene as L3AnimDelay but without the three-second wait. It shows
// just the first three entries of DummyRaceCar, where L3AnimDelay shows the whole list, so a car
// added to that list does not appear here by itself.
void EventsManager::OpeningLevel2() {
    Show(racingPeople);
    StoreLevelKey();
    Show(L3Anim);
    Show(L3Bacha);
    Show(L3CARtrigger);
    Show(policeAICAr[1]);
    Show(DummyRaceCar[0]);
    Show(DummyRaceCar[1]);
    Show(DummyRaceCar[2]);
    Require<Canvas>(thirdpersonCanvas).SetEnabled(false);
    // The player is moved although it is hidden on the next line, so it already stands at
    // thirdpersonPosL4 when a later step shows it.
    Place(thirdpersonMan, thirdpersonPosL4);
    Hide(thirdperson);
}

// Shared steps.

void EventsManager::StoreLevelKey() {
    // The qualifier is needed: inside the class the bare name finds this member first, and the
    // call would recurse without end.
    staging::StoreLevelKey();
}

void EventsManager::SetChaseCamera(float distance, float height) {
    auto& camera = Require<engine::ChaseCamera>(rcccam);
    camera.distance = distance;
    camera.height = height;
}

// Builds on the shorter form, so distance and height are written in one place. The shorter form
// leaves the pitch of the previous stage untouched.
void EventsManager::SetChaseCamera(float distance, float height, float pitch) {
    SetChaseCamera(distance, height);
    Require<engine::ChaseCamera>(rcccam).pitch = pitch;
}

// Dereferences Hit::instance, which Hit::Start assigns, so it must not be called before that. The
// returned object belongs to the scene; callers only switch it on or off.
GameObject& EventsManager::MinimapRoot() {
    return *Hit::instance->minimapp;
}
