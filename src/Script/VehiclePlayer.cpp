// The player vehicle's trigger rules; the sequences they start are in VehiclePlayerSequences.cpp.

#include "Script/VehiclePlayer.h"

#include "Script/Garage.h"
#include "Script/Hit.h"
#include "Script/Staging.h"

#include "platform/core/Require.h"
#include "platform/physics/Collider.h"
#include "platform/time/Time.h"
#include "platform/vehicle/CarController.h"

using namespace engine;
using namespace staging;

void VehiclePlayer::Describe(Schema<VehiclePlayer>& s) {
    s.Field("finishCutscene", &VehiclePlayer::finishCutscene);
    s.Field("finishCutscene0", &VehiclePlayer::finishCutscene0);
    s.Field("rcccam", &VehiclePlayer::rcccam);
    s.Field("rcccanvass", &VehiclePlayer::rcccanvass);
    s.Field("L4StartAnim", &VehiclePlayer::L4StartAnim);
    s.Field("confetti", &VehiclePlayer::confetti);
    s.Field("L4FinishAnim", &VehiclePlayer::L4FinishAnim);
    s.Field("L7FinishAnim", &VehiclePlayer::L7FinishAnim);
    s.Field("fieldPos", &VehiclePlayer::fieldPos);
    s.Field("failLevel", &VehiclePlayer::failLevel);
    s.Field("lose", &VehiclePlayer::lose);
    s.Field("garageui", &VehiclePlayer::garageui);
    s.Field("garageCam", &VehiclePlayer::garageCam);
    s.Field("fade", &VehiclePlayer::fade);
    s.Field("trails", &VehiclePlayer::trails);
    s.Field("timee", &VehiclePlayer::timee);
    s.Field("l4dummyPlayers", &VehiclePlayer::l4dummyPlayers);
    s.Field("cutscene", &VehiclePlayer::cutscene);
    s.Field("bmwplayer", &VehiclePlayer::bmwplayer);
    s.Field("Racecarplayer", &VehiclePlayer::Racecarplayer);
    s.Field("insts", &VehiclePlayer::insts);
    s.Field("CP", &VehiclePlayer::CP);
    s.Field("cpSound", &VehiclePlayer::cpSound);
    s.Op("L3FinsihDelay", &VehiclePlayer::L3FinsihDelay);
    s.Op("L3FinsihDelay0", &VehiclePlayer::L3FinsihDelay0);
}

void VehiclePlayer::Start() {
    instance = this;
}

// Each tag is tested on its own, in this order; an object bears one tag, so at most one rule
// applies.
void VehiclePlayer::OnTriggerEnter(Collider& other) {
    GameObject& trigger = other.gameObject();
    if (trigger.CompareTag("Hit"))
        HitRule(trigger);
    if (trigger.CompareTag("Finish"))
        Finish(trigger);
    if (trigger.CompareTag("Finishl2"))
        Finishl2(trigger);
    if (trigger.CompareTag("FinishL3"))
        FinishL3(trigger);
    if (trigger.CompareTag("FinishL4"))
        FinishL4(trigger);
    if (trigger.CompareTag("FinishL6"))
        FinishL6(trigger);
    if (trigger.CompareTag("FinishL7"))
        FinishL7(trigger);
    if (trigger.CompareTag("Fail"))
        Fail();
    if (trigger.CompareTag("Fail0"))
        Fail0();
    if (trigger.CompareTag("SpeedFast")) {
        // The scale is global and coroutine waits count scaled time: at 1.5, a 3 s wait passes in
        // 2 real seconds until the scale changes again.
        Time::timeScale = 1.5f;
        trigger.SetActive(false);
    }
    if (trigger.CompareTag("SpeedNormal")) {
        Time::timeScale = 1.0f;
        trigger.SetActive(false);
    }
    if (trigger.CompareTag("Field"))
        Field(trigger);
    if (trigger.CompareTag("Speed"))
        Speed(trigger);
    if (trigger.CompareTag("Gang"))
        Gang(trigger);
}

// Switching the trigger off makes the confetti and sound happen once, even if the car rolls back
// over the spot.
void VehiclePlayer::HitRule(GameObject& trigger) {
    Show(confetti);
    cpSound->Play();
    trigger.SetActive(false);
}

void VehiclePlayer::Finish(GameObject& trigger) {
    // Comes first, so a vehicle without a CarController throws here and leaves the trigger and the
    // HUD untouched.
    KillEngine();
    Hide(Hit::instance->minimapp);
    // Drag this high takes off nearly all speed at once, so the car is at rest when it is placed
    // below.
    Damping(500.0f);
    Hide(rcccanvass);
    Hide(rcccam);
    Show(finishCutscene);
    trigger.SetActive(false);
    Hide(insts[8]);
    // The trigger is already inactive, but its transform can still be read.
    Place(Object(gameObject()), Object(trigger));
}

// Unlike Finish, this neither stops the engine nor moves the car; the drag of 10 alone slows it.
void VehiclePlayer::Finishl2(GameObject& trigger) {
    Hide(Hit::instance->minimapp);
    Hide(rcccanvass);
    Hide(rcccam);
    Show(finishCutscene0);
    trigger.SetActive(false);
    Damping(10.0f);
    Hide(insts[0]);
}

void VehiclePlayer::FinishL3(GameObject& trigger) {
    trigger.SetActive(false);
    StartCoroutine(L3FinsihDelay());
    // The key follows LevelsTT::LevelNo, not the trigger's tag: with LevelNo 2 it is levelLL2, the
    // flag that opens button 2 in level select. It is written without waiting for the sequence to
    // end.
    StoreLevelKey();
}

void VehiclePlayer::FinishL4(GameObject& trigger) {
    Hide(Hit::instance->minimapp);
    Hide(CP[1]);
    Hide(rcccanvass);
    Damping(2.0f);
    trigger.SetActive(false);
    StartCoroutine(L4FinsihDelay());
}

void VehiclePlayer::FinishL6(GameObject& trigger) {
    Hide(Hit::instance->minimapp);
    Hide(CP[2]);
    Hide(insts[5]);
    Hide(rcccanvass);
    Damping(2.0f);
    trigger.SetActive(false);
    StartCoroutine(L6FinsihDelay());
}

void VehiclePlayer::FinishL7(GameObject& trigger) {
    Hide(Hit::instance->minimapp);
    Show(L7FinishAnim);
    trigger.SetActive(false);
    // Kept last, since it switches off the vehicle that is running this rule. An inactive object
    // runs no coroutines, so the ending rests on L7FinishAnim rather than on a routine started
    // here.
    gameObject().SetActive(false);
}

// The failure triggers stay active: entering again starts another sequence.
void VehiclePlayer::Fail() {
    Hide(Hit::instance->minimapp);
    Hide(insts[2]);
    Hide(insts[3]);
    Hide(insts[4]);
    // The child is picked by position, so reordering the vehicle's children would switch on a
    // different object.
    transform().GetChild(0).gameObject().SetActive(true);
    Hide(rcccam);
    Hide(rcccanvass);
    StartCoroutine(FailLevel());
}

// The camera and the canvas stay on here, unlike in Fail; the rest is left to FailLevel0.
void VehiclePlayer::Fail0() {
    Hide(Hit::instance->minimapp);
    Show(fade);
    StartCoroutine(FailLevel0());
}

void VehiclePlayer::Field(GameObject& trigger) {
    Show(timee);
    Damping(3.0f);
    Hide(insts[6]);
    Show(insts[7]);
    // The routine belongs to the vehicle, so switching the trigger off next does not stop it.
    StartCoroutine(FieldDelay());
    trigger.SetActive(false);
}

void VehiclePlayer::Speed(GameObject& trigger) {
    Show(confetti);
    cpSound->Play();
    // The drag stays at this value until another rule or routine sets it.
    Damping(0.4f);
    StartCoroutine(SpeedDelay());
    trigger.SetActive(false);
}

void VehiclePlayer::Gang(GameObject& trigger) {
    Damping(4.0f);
    trigger.SetActive(false);
    KillEngine();
    Hide(insts[5]);
    StartCoroutine(GangDelay());
    // The HUD objects belong to the shared Hit, so its instance must be set before a rule that
    // touches them runs.
    Show(Hit::instance->gunarrow);
    Show(Hit::instance->healthbar);
    Hide(Hit::instance->minimapp);
}

void VehiclePlayer::Damping(float value) {
    // The qualifier is needed: inside the class the plain name finds this one-argument member, and
    // the call would not compile.
    staging::Damping(Object(gameObject()), value);
}

void VehiclePlayer::KillEngine() {
    Require<CarController>(Object(gameObject())).KillEngine();
}

// Garage::_index must lie within Racecarplayer. The chosen car takes the position and rotation of
// bmwplayer[2], but neither object is switched on or off here.
void VehiclePlayer::PlaceChosenRaceCar() {
    Place(Racecarplayer[Garage::_index], bmwplayer[2]);
}
