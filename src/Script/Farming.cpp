/*
 * Runs two strands that do not wait for each other: trigger contacts fill the progress bar, while
 * Update passes the remaining time through CountDownToEnd and ReadCountdown to the timer label.
 * The first reading of 00:00 starts LevelComp, which sets timme and so shuts the clock branch of
 * Update. LevelComp then slows the player, fades, shows the finish and turns this object off.
 */
#include "Script/Farming.h"
#include "PrefKeys.h"

#include "Script/CountdownText.h"
#include "Script/Hit.h"
#include "Script/Staging.h"

#include "platform/core/Log.h"
#include "platform/core/Require.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Screen.h"
#include "platform/time/Time.h"
#include "platform/vehicle/CarController.h"

using namespace engine;
using namespace staging;

namespace {
// The fill is the count times this step: 50 patches give 0.25 and 200 give 1.
constexpr float kFillPerPatch = 0.005f;
constexpr float kParticleSpeedKmh = 5.0f;
} // namespace

void Farming::Describe(Schema<Farming>& s) {
    s.Field("progressbar", &Farming::progressbar);
    s.Field("progressbarfill", &Farming::progressbarfill);
    s.Field("materialcount", &Farming::materialcount);
    s.Field("particles", &Farming::particles);
    s.Field("player", &Farming::player);
    s.Field("timer", &Farming::timer);
    s.Field("levelTime", &Farming::levelTime);
    s.Field("timme", &Farming::timme);
    s.Field("insts", &Farming::insts);
    s.Field("fade", &Farming::fade);
    s.Field("fieldfinish", &Farming::fieldfinish);
    s.Field("rcccam", &Farming::rcccam);
    s.Field("rcccanvas", &Farming::rcccanvas);
    s.Op("UpdateLevelTimer", &Farming::UpdateLevelTimer);
}

void Farming::Start() {
    // Needs at least one entry in levelTime. Without this value the first Update would count from
    // 0, read 00:00 and end the level.
    totalTime = levelTime[0];
}

void Farming::Update() {
    if (timme == 0) {
        totalTime = CountDownToEnd(totalTime, Time::deltaTime);
        UpdateLevelTimer(totalTime);
        Screen::sleepTimeout = SleepTimeout::NeverSleep;
    }
    // Outside the timme test, so the particles go on following the speed while the player is
    // slowed at the end.
    particles->SetActive(Require<CarController>(player).speed > kParticleSpeedKmh);
}

// A patch's box collider goes off once counted, so it gives no further contact.
void Farming::OnTriggerEnter(Collider& other) {
    GameObject& patch = other.gameObject();
    if (!patch.CompareTag("changemat"))
        return;
    Show(progressbar);
    materialcount += 1;
    Require<BoxCollider>(Object(patch)).SetEnabled(false);
    progressbarfill->SetFillAmount(static_cast<float>(materialcount) * kFillPerPatch);
}

void Farming::UpdateLevelTimer(float totalSeconds) {
    const CountdownReading reading = ReadCountdown(totalSeconds);
    timer->text = reading.text;
    // Tests the rounded reading, not the raw time: 0.6 seconds still reads 00:01, while 0.5 rounds
    // to the even 0 and ends the level.
    if (reading.IsZero()) {
        Debug::Log("Okayg");
        StartCoroutine(LevelComp());
    }
}

Routine Farming::LevelComp() {
    Debug::Log("010");
    StoreLevelKey();
    PlayerPrefs::SetInt(PrefKeys::kLevelSave, 8);
    Hide(progressbar);
    // Stays at 2 after this coroutine; EventsManager::L2FieldFinish sets it back to 1.
    Time::timeScale = 2.0f;
    Hide(Hit::instance->minimapp);
    Hide(insts[0]);
    Hide(insts[1]);
    Hide(insts[2]);
    // Has to come before the first wait, or the next Update would read 00:00 again and start a
    // second ending.
    timme = 1;
    Damping(player, 5.0f);
    co_await WaitForSeconds(4);
    Show(fade);
    co_await WaitForSeconds(2);
    Show(fieldfinish);
    Hide(rcccam);
    Hide(rcccanvas);
    Hide(fade);
    // Last, because it turns off the object this coroutine belongs to.
    gameObject().SetActive(false);
}
