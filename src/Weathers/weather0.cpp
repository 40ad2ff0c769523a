/*
 * Runs the same five-phase ring as Weather with waits of a few seconds. Start applies the opening
 * colours and enters the afternoon; from then on each phase method starts a wait routine, and that
 * routine calls the next phase method as its last step. All phases share the settings in freeMode
 * and act through DayCycle.
 */
#include "Weathers/weather0.h"

#include "platform/core/Log.h"

using namespace engine;

void weather0::Describe(Schema<weather0>& s) {
    s.Field("freeMode", &weather0::freeMode);
    s.Op("AfterNoonTime", &weather0::AfterNoonTime);
    s.Op("EveningTime", &weather0::EveningTime);
    s.Op("NightTime", &weather0::NightTime);
    s.Op("MorningTime", &weather0::MorningTime);
    s.Op("RainTime", &weather0::RainTime);
    // These strings must match the ones the phase methods pass to StartCoroutine.
    s.Op("Wait3", &weather0::Wait3);
    s.Op("Wait4", &weather0::Wait4);
    s.Op("Wait40", &weather0::Wait40);
    s.Op("Wait1", &weather0::Wait1);
    s.Op("Wait2", &weather0::Wait2);
}

void weather0::Start() {
    DayCycle::ApplyStartColors(freeMode);
    AfterNoonTime();
}

void weather0::AfterNoonTime() {
    DayCycle::EnterPhase(freeMode, freeMode.AfterNoon, DayCycle::kSkyRotation);
    StartCoroutine("Wait3");
}

void weather0::EveningTime() {
    DayCycle::EnterPhase(freeMode, freeMode.Evening, DayCycle::kSkyRotation);
    StartCoroutine("Wait4");
}

void weather0::NightTime() {
    DayCycle::EnterPhase(freeMode, freeMode.MidNight, DayCycle::kSkyRotation);
    StartCoroutine("Wait40");
}

void weather0::MorningTime() {
    DayCycle::EnterPhase(freeMode, freeMode.Morning, DayCycle::kMorningSkyRotation);
    StartCoroutine("Wait1");
}

void weather0::RainTime() {
    DayCycle::EnterPhase(freeMode, freeMode.Rain, DayCycle::kSkyRotation);
    StartCoroutine("Wait2");
}

Routine weather0::Wait3() {
    co_await WaitForSeconds(3);
    DayCycle::StartBlend(freeMode);
    DayCycle::EnableBlender(freeMode);
    // The fade is not awaited, so the phase lasts 3 + 3 = 6 seconds however long the fade takes.
    StartCoroutine(SmoothChange(DayCycle::kAfterNoon));
    co_await WaitForSeconds(3);
    EveningTime();
}

Routine weather0::Wait4() {
    co_await WaitForSeconds(3);
    DayCycle::StartBlend(freeMode);
    StartCoroutine(SmoothChange(DayCycle::kEvening));
    // Rain begins together with the evening's fade and is switched off 6 seconds into the night, 5
    // + 6 = 11 seconds later.
    DayCycle::SetRain(freeMode, true);
    co_await WaitForSeconds(5);
    NightTime();
}

// The longest phase: 6 seconds before the changes and 4 after them, 10 in all.
Routine weather0::Wait40() {
    co_await WaitForSeconds(6);
    DayCycle::EnableBlender(freeMode);
    DayCycle::StartBlend(freeMode);
    StartCoroutine(SmoothChange(DayCycle::kNight));
    DayCycle::SetRain(freeMode, false);
    co_await WaitForSeconds(4);
    MorningTime();
}

Routine weather0::Wait1() {
    co_await WaitForSeconds(3);
    Debug::Log("1");
    DayCycle::StartBlend(freeMode);
    StartCoroutine(SmoothChange(DayCycle::kMorning));
    co_await WaitForSeconds(3);
    RainTime();
}

Routine weather0::Wait2() {
    co_await WaitForSeconds(3);
    DayCycle::StartBlend(freeMode);
    DayCycle::EnableBlender(freeMode);
    StartCoroutine(SmoothChange(DayCycle::kRain));
    co_await WaitForSeconds(3);
    AfterNoonTime();
}

// The fade works on this component's freeMode through a pointer, so the settings must stay in
// place while it runs.
Routine weather0::SmoothChange(int index) {
    return DayCycle::CrossFade(&freeMode, &gameObject(), index);
}
