/*
 * Runs a level countdown and, when it reads zero, the sequence that ends the level. Start shows
 * the AI cars, gives them a route according to the active player vehicle and loads levelTime[0].
 * Update lowers totalTime and passes it to UpdateLevelTimer, which writes the text and at zero
 * sets timme, stopping the countdown. Braking and retagging happen there at once, while Delayy
 * carries the timed part on to the panel.
 */
#include "Script/Timer.h"

#include "Script/CountdownText.h"
#include "Script/EventsManager.h"
#include "Script/Hit.h"
#include "Script/Interstitial.h"
#include "Script/Staging.h"

#include "platform/core/Log.h"
#include "platform/render/Screen.h"
#include "platform/time/Time.h"
#include "platform/vehicle/AICarController.h"
#include "platform/vehicle/AIWaypointsContainer.h"
#include "platform/vehicle/CarController.h"

#include <string>

using namespace engine;
using staging::Hide;
using staging::Show;

void Timer::Describe(Schema<Timer>& s) {
    s.Field("timer", &Timer::timer);
    s.Field("levelTime", &Timer::levelTime);
    s.Field("timme", &Timer::timme);
    s.Field("player", &Timer::player);
    s.Field("player0", &Timer::player0);
    s.Field("AIplayer", &Timer::AIplayer);
    s.Field("AIwp", &Timer::AIwp);
    s.Field("dummywp", &Timer::dummywp);
    s.Field("canvas", &Timer::canvas);
    s.Field("winimg", &Timer::winimg);
    s.Field("inst", &Timer::inst);
    s.Field("timmmee", &Timer::timmmee);
    s.Field("cams", &Timer::cams);
    s.Op("UpdateLevelTimer", &Timer::UpdateLevelTimer);
    s.Op("Delayy", &Timer::Delayy);
}

namespace {

constexpr int kAICars = 3;

} // namespace

void Timer::SetRoutes(const Route& route) {
    for (int i = 0; i < kAICars; ++i)
        Require<AICarController>(AIplayer[i]).waypointsContainer = route;
}

void Timer::Start() {
    for (int i = 0; i < kAICars; ++i)
        Show(AIplayer[i]);
    if (player->activeInHierarchy())
        SetRoutes(AIwp[0]);
    // Tested on its own, not as an else: with both vehicles active, AIwp[1] replaces the route
    // just set; with neither, the cars keep the route they had.
    if (player0->activeInHierarchy())
        SetRoutes(AIwp[1]);
    totalTime = levelTime[0];
}

void Timer::Update() {
    if (timme != 0)
        return;
    totalTime = CountDownToEnd(totalTime, Time::deltaTime);
    UpdateLevelTimer(totalTime);
    Screen::sleepTimeout = SleepTimeout::NeverSleep;
}

void Timer::UpdateLevelTimer(float totalSeconds) {
    const CountdownReading reading = ReadCountdown(totalSeconds);
    timer->text = reading.text;
    if (!reading.IsZero())
        return;
    // Set before the steps below, some of which throw on a missing reference, so that Update does
    // not begin the end again on the next frame.
    timme = 1;
    Debug::Log("Comp");
    Hide(canvas);
    staging::Damping(player, 3);
    staging::Damping(player0, 3);
    if (player->CompareTag("CarPlayer")) {
        player->SetTag("Car");
        Debug::Log("Comp0");
    }
    for (int i = 0; i < kAICars; ++i)
        AIplayer[i]->SetTag("Untagged");
    for (int i = 0; i < kAICars; ++i)
        Require<AICarController>(AIplayer[i]).navigationMode = AINavigationMode::FollowWaypoints;
    SetRoutes(dummywp);
    StartCoroutine(Delayy());
    Show(winimg);
}

Routine Timer::Delayy() {
    Hide(Hit::instance->minimapp);
    Hide(inst);
    Hide(timmmee);
    // Stored ahead of the waits, so the key is kept even if the routine is cut short later. The
    // panel follows after 2 + 5 = 7 scaled seconds.
    staging::StoreLevelKey();
    co_await WaitForSeconds(2);
    RequestInterstitial();
    Hide(cams[2]);
    Show(Object(&player->transform().GetChild(0).gameObject()));
    Show(Object(&player0->transform().GetChild(0).gameObject()));
    Require<CarController>(player).KillEngine();
    Require<CarController>(player0).KillEngine();
    co_await WaitForSeconds(5);
    Show(EventsManager::instance->panels[1]);
}
