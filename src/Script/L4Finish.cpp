/*
 * Ends a race at a trigger according to which kind of car entered first. Each entry runs Arrival,
 * which brakes the car and leads to L4FinsihDelay; both work on the count L4, where zero means
 * that no AI car has crossed. The ending shuts the trigger, stores progress, swaps the driving
 * camera for the finish animation and then brings up a panel.
 */
#include "Script/L4Finish.h"
#include "PrefKeys.h"

#include "Script/EventsManager.h"
#include "Script/Hit.h"
#include "Script/Interstitial.h"
#include "Script/Staging.h"

#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/vehicle/CarController.h"

#include <string>

using namespace engine;
using staging::Hide;
using staging::Show;

void L4Finish::Describe(Schema<L4Finish>& s) {
    s.Field("confettiRacing", &L4Finish::confettiRacing);
    s.Field("rcccanvass", &L4Finish::rcccanvass);
    s.Field("rcccam", &L4Finish::rcccam);
    s.Field("L4FinishAnim", &L4Finish::L4FinishAnim);
    s.Field("win", &L4Finish::win);
    s.Field("lose", &L4Finish::lose);
    s.Field("inst", &L4Finish::inst);
}

void L4Finish::OnTriggerEnter(Collider& other) {
    StartCoroutine(Arrival(Object(&other.gameObject())));
}

Routine L4Finish::Arrival(Object car) {
    if (car->CompareTag("CarPlayer")) {
        Show(confettiRacing);
        Hide(rcccanvass);
        staging::Damping(car, 1);
        StartCoroutine(L4FinsihDelay());
        co_await WaitForSeconds(3);
        Require<CarController>(car).KillEngine();
    }
    if (car->CompareTag("Car")) {
        Debug::Log("Aya");
        // Counted before the wait, so a player crossing within the next 3 s already finds L4 at 1
        // and gets the losing branch.
        ++L4;
        staging::Damping(car, 1);
        co_await WaitForSeconds(3);
        Require<CarController>(car).KillEngine();
        StartCoroutine(L4FinsihDelay());
    }
}

namespace {

void StoreLevelKey() {
    staging::StoreLevelKey();
}

} // namespace

void L4Finish::CloseLine() {
    Require<BoxCollider>(Object(&gameObject())).SetEnabled(false);
}

// With the player first, the panel comes 3 + 4 + 2 = 9 s after the crossing. With an AI car first,
// Arrival has already waited 3 s, so it comes after 12 s.
Routine L4Finish::L4FinsihDelay() {
    Hide(Hit::instance->minimapp);
    if (L4 == 0) {
        Hide(inst);
        Debug::Log("Aya");
        CloseLine();
        co_await WaitForSeconds(3);
        PlayerPrefs::SetInt(PrefKeys::kLevelSave, 5);
        StoreLevelKey();
        Hide(rcccam);
        Show(L4FinishAnim);
        co_await WaitForSeconds(4);
        Show(win);
        RequestInterstitial();
        co_await WaitForSeconds(2);
        Show(EventsManager::instance->panels[1]);
    } else {
        CloseLine();
        Debug::Log("Aya");
        co_await WaitForSeconds(3);
        StoreLevelKey();
        PlayerPrefs::SetInt(PrefKeys::kLevelSave, 9);
        Hide(rcccam);
        Hide(rcccanvass);
        Show(L4FinishAnim);
        co_await WaitForSeconds(4);
        Show(lose);
        RequestInterstitial();
        co_await WaitForSeconds(2);
        Show(EventsManager::instance->panels[2]);
    }
}
