/*
 * Polls the director until slowmoTime is reached; chcek then stops later frames from starting the
 * slowdown again.
 */
#include "Script/TimelineTimeScale.h"

#include "platform/time/Time.h"

using namespace engine;

void TimelineTimeScale::Describe(Schema<TimelineTimeScale>& s) {
    s.Field("playableDirector", &TimelineTimeScale::playableDirector);
    s.Field("slowmoTime", &TimelineTimeScale::slowmoTime);
    s.Field("slowmoFactor", &TimelineTimeScale::slowmoFactor);
}

void TimelineTimeScale::Update() {
    if (chcek)
        return;
    if (playableDirector->time() >= static_cast<double>(slowmoTime)) {
        Time::timeScale = slowmoFactor;
        chcek = true;
        StartCoroutine(Wait());
    }
}

Routine TimelineTimeScale::Wait() {
    // The wait runs on scaled time: 0.5 seconds at a factor of 0.5 last one real second.
    co_await WaitForSeconds(holdSeconds_);
    Time::timeScale = 1;
}
