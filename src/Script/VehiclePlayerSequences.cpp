// The player vehicle's finish and fail sequences: the routines its trigger rules start, and the
// one-go finish of the stage operation.

#include "Script/VehiclePlayer.h"

#include "Script/EventsManager.h"
#include "Script/Hit.h"
#include "Script/Staging.h"

#include "platform/core/Log.h"
#include "platform/core/Require.h"
#include "platform/ui/Canvas.h"
#include "platform/vehicle/ChaseCamera.h"

using namespace engine;
using namespace staging;

// The switch-over happens before the wait, and panels[1] follows 6 seconds later. Unlike
// L3FinsihDelay0, this path stores no level key and does not touch rcccam.
Routine VehiclePlayer::L3FinsihDelay() {
    Debug::Log("020");
    Hide(insts[11]);
    Hide(Hit::instance->minimapp);
    Hide(rcccanvass);
    Hide(CP[0]);
    Damping(2.0f);
    Hide(insts[1]);
    Show(insts[9]);
    PlaceChosenRaceCar();
    co_await WaitForSeconds(6);
    Show(EventsManager::instance->panels[1]);
}

Routine VehiclePlayer::L4FinsihDelay() {
    co_await WaitForSeconds(3);
    Hide(rcccam);
    Show(L4FinishAnim);
}

Routine VehiclePlayer::L6FinsihDelay() {
    co_await WaitForSeconds(1.5);
    Hide(rcccam);
    Show(cutscene[0]);
    // Gives cutscene[0] 0.3 seconds on screen before this object goes inactive; a step placed
    // after that would have no routine left to run it.
    co_await WaitForSeconds(0.3);
    // Ends every routine of this component that still waits.
    gameObject().SetActive(false);
}

// Reloads 8 seconds after it starts: 2 until lose appears and the engine is killed, then 6 more.
// FailLevel0 reloads after 1.5 seconds without showing lose.
Routine VehiclePlayer::FailLevel() {
    co_await WaitForSeconds(2);
    Show(lose);
    KillEngine();
    co_await WaitForSeconds(6);
    ReloadActiveScene();
}

Routine VehiclePlayer::FailLevel0() {
    co_await WaitForSeconds(1.5);
    ReloadActiveScene();
}

Routine VehiclePlayer::FieldDelay() {
    Show(fade);
    co_await WaitForSeconds(2);
    // From here to the next wait there is no pause, so the camera change and the swap of dummy 2
    // for dummy 3 land together. Dummy 3 is placed before it is shown, so it does not appear at
    // its old position.
    auto& camera = Require<ChaseCamera>(rcccam);
    camera.distance = 7.0f;
    camera.height = 1.8f;
    Show(trails);
    Hide(fade);
    Place(l4dummyPlayers[3], fieldPos);
    Hide(l4dummyPlayers[2]);
    Show(l4dummyPlayers[3]);
    co_await WaitForSeconds(0.3);
    Damping(0.01f);
}

Routine VehiclePlayer::SpeedDelay() {
    co_await WaitForSeconds(3);
    Damping(0.01f);
}

Routine VehiclePlayer::GangDelay() {
    co_await WaitForSeconds(1.5);
    Require<Canvas>(EventsManager::instance->thirdpersonCanvas).SetEnabled(true);
    Hit& hud = *Hit::instance;
    Place(hud.thirdperson[1], hud.thirdperson[2]);
    Hide(rcccam);
    Hide(rcccanvass);
    Show(insts[12]);
    Show(hud.thirdperson[0]);
}

// Has no waits, so the whole finish is in place when the call returns.
void VehiclePlayer::L3FinsihDelay0() {
    Debug::Log("020");
    StoreLevelKey();
    Hide(insts[11]);
    Hide(Hit::instance->minimapp);
    Hide(rcccanvass);
    Hide(insts[1]);
    Show(insts[9]);
    Show(l4dummyPlayers[0]);
    PlaceChosenRaceCar();
    Show(bmwplayer[1]);
    Hide(rcccam);
    Show(garageCam);
    Show(garageui);
    Hide(bmwplayer[0]);
}
