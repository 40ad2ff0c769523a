/*
 * Counts down from levelTime[0], which must exist, and sends each new value to the label through
 * UpdateLevelTimer.
 */
#include "Script/progresstime.h"

#include "Script/CountdownText.h"

#include "platform/render/Screen.h"
#include "platform/time/Time.h"

using namespace engine;

void progresstime::Describe(Schema<progresstime>& s) {
    s.Field("timer", &progresstime::timer);
    s.Field("levelTime", &progresstime::levelTime);
    s.Field("timme", &progresstime::timme);
    s.Op("UpdateLevelTimer", &progresstime::UpdateLevelTimer);
}

void progresstime::Start() {
    totalTime = levelTime[0];
}

void progresstime::Update() {
    // While held, neither the remaining time nor the label changes, so clearing timme resumes from
    // the same value.
    if (timme != 0)
        return;
    totalTime -= Time::deltaTime;
    UpdateLevelTimer(totalTime);
    Screen::sleepTimeout = SleepTimeout::NeverSleep;
}

void progresstime::UpdateLevelTimer(float totalSeconds) {
    timer->text = ReadCountdown(totalSeconds).text;
}
