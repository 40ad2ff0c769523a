#include "Script/ChrPlayer.h"
#include "PrefKeys.h"

#include "Script/Hit.h"
#include "Script/Staging.h"

#include "platform/core/Require.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/ChaseCamera.h"

using namespace engine;
using namespace staging;

void ChrPlayer::Describe(Schema<ChrPlayer>& s) {
    s.Field("L3cP", &ChrPlayer::L3cP);
    s.Field("RccObj", &ChrPlayer::RccObj);
    s.Field("tractor", &ChrPlayer::tractor);
    s.Field("rcccam", &ChrPlayer::rcccam);
    s.Field("rcccanvas", &ChrPlayer::rcccanvas);
    s.Field("duumytruck", &ChrPlayer::duumytruck);
    s.Field("particle", &ChrPlayer::particle);
    s.Field("particle0", &ChrPlayer::particle0);
    s.Field("L3Bacha", &ChrPlayer::L3Bacha);
    s.Field("controller", &ChrPlayer::controller);
    s.Field("l1Cp", &ChrPlayer::l1Cp);
    s.Field("duumyCarL6", &ChrPlayer::duumyCarL6);
    s.Field("fieldCp", &ChrPlayer::fieldCp);
    s.Field("fieldplayer", &ChrPlayer::fieldplayer);
    s.Field("duumytractor", &ChrPlayer::duumytractor);
    s.Field("l1Pos", &ChrPlayer::l1Pos);
    s.Field("cultivator", &ChrPlayer::cultivator);
    s.Field("l3finishpoint", &ChrPlayer::l3finishpoint);
    s.Field("bmwCar", &ChrPlayer::bmwCar);
    s.Field("insts", &ChrPlayer::insts);
}

void ChrPlayer::Start() {
    instance = this;
    // No level stores 3 under this key (it holds 1, 5, 8 or 9): the car stays as the scene has
    // it unless a stored progress of 3 ever appears.
    if (PlayerPrefs::GetInt(PrefKeys::kLevelSave) == 3)
        Show(bmwCar[0]);
}

// Each tag is tested on its own, in this order; any other tag changes nothing.
void ChrPlayer::OnTriggerEnter(Collider& other) {
    GameObject& trigger = other.gameObject();
    if (trigger.CompareTag("Hitt"))
        Hitt();
    if (trigger.CompareTag("field3"))
        field3(trigger);
    if (trigger.CompareTag("Hit"))
        HitRule();
}

// Into the tractor at its start marker; the trigger stays active.
void ChrPlayer::Hitt() {
    Hide(insts[0]);
    Show(insts[2]);
    Show(RccObj);
    Place(tractor, l1Pos);
    Show(tractor);
    Show(rcccam);
    Show(Hit::instance->minimapp);
    Show(rcccanvas);
    Hide(controller);
    Hide(particle);
    Hide(duumytruck);
    Show(l1Cp);
}

// Into the tractor with its cultivator, handed to the physics and the player's steering.
void ChrPlayer::field3(GameObject& trigger) {
    Show(l3finishpoint);
    Hide(duumytractor);
    trigger.SetActive(false);
    Show(tractor);
    auto& car = Require<CarController>(tractor);
    car.StartEngine();
    auto& body = Require<Rigidbody>(tractor);
    body.drag = 0.2f;
    body.isKinematic = false;
    car.SetEnabled(true);
    Show(cultivator);
    Show(rcccam);
    Show(Hit::instance->minimapp);
    Show(rcccanvas);
    Show(insts[3]);
    Show(fieldCp);
    Hide(controller);
}

// Into the car bmwCar[1]; the trigger stays active.
void ChrPlayer::HitRule() {
    auto& camera = Require<ChaseCamera>(rcccam);
    camera.distance = 5.5f;
    camera.height = 1.45f;
    camera.pitch = 17.5f;
    Show(insts[1]);
    Show(L3cP);
    Hide(particle0);
    Hide(duumytruck);
    Show(RccObj);
    Hide(bmwCar[0]);
    Show(bmwCar[1]);
    Hide(L3Bacha);
    Show(Hit::instance->minimapp);
    Show(rcccanvas);
    Show(rcccam);
    Hide(controller);
}
