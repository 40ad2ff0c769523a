/*
 * Runs an endless ring of five phases. Each phase method applies its look through
 * DayCycle::EnterPhase and starts its wait routine by name; that routine waits, changes fog and
 * colours, waits again and calls the next phase method. A routine ends right after this call, so
 * the ring goes round without nesting deeper. The settings in freeMode are shared by all phases,
 * while fog goes straight to the global RenderSettings.
 */
#include "Weathers/Weather.h"

#include "Shaderss/Ui_Fade.h"

#include "platform/core/Log.h"
#include "platform/render/RenderSettings.h"

using namespace engine;

namespace {

void SetFadeFlag(bool toOne) {
    // A driver destroyed since it published itself still stands in instance and takes the write
    // unseen; a scene that never had one ends the step here.
    const bool destroyed = !Ui_Fade::instance.IsEmpty() && !Ui_Fade::instance;
    if (!destroyed)
        Ui_Fade::instance->FadeToOne = toOne;
}

// Channels are given as 0 to 255 and scaled to 0 to 1, so 120 becomes about 0.47; alpha is fixed
// at 1/255.
Color FogColor(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f / 255.0f};
}

void SetFog(float density, int r, int g, int b) {
    RenderSettings::fog = true;
    RenderSettings::fogDensity = density;
    RenderSettings::fogColor = FogColor(r, g, b);
}

} // namespace

void Weather::Describe(Schema<Weather>& s) {
    s.Field("freeMode", &Weather::freeMode);
    s.Op("AfterNoonTime", &Weather::AfterNoonTime);
    s.Op("EveningTime", &Weather::EveningTime);
    s.Op("NightTime", &Weather::NightTime);
    s.Op("MorningTime", &Weather::MorningTime);
    s.Op("RainTime", &Weather::RainTime);
    // The phase methods start these routines with the same strings, so a renamed routine needs its
    // entry here and its StartCoroutine call changed together.
    s.Op("Wait3", &Weather::Wait3);
    s.Op("Wait4", &Weather::Wait4);
    s.Op("Wait40", &Weather::Wait40);
    s.Op("Wait1", &Weather::Wait1);
    s.Op("Wait2", &Weather::Wait2);
}

void Weather::Start() {
    DayCycle::ApplyStartColors(freeMode);
    AfterNoonTime();
}

void Weather::AfterNoonTime() {
    SetFadeFlag(true);
    DayCycle::EnterPhase(freeMode, freeMode.AfterNoon, DayCycle::kSkyRotation);
    StartCoroutine("Wait3");
}

void Weather::EveningTime() {
    SetFadeFlag(true);
    DayCycle::EnterPhase(freeMode, freeMode.Evening, DayCycle::kSkyRotation);
    StartCoroutine("Wait4");
}

void Weather::NightTime() {
    // Only the colour changes here: the evening's density of 0.004 stays until Wait40 lowers it to
    // 0.002 after 40 seconds.
    RenderSettings::fogColor = FogColor(116, 109, 124);
    DayCycle::EnterPhase(freeMode, freeMode.MidNight, DayCycle::kSkyRotation);
    StartCoroutine("Wait40");
}

void Weather::MorningTime() {
    SetFadeFlag(false);
    DayCycle::EnterPhase(freeMode, freeMode.Morning, DayCycle::kMorningSkyRotation);
    StartCoroutine("Wait1");
}

void Weather::RainTime() {
    SetFadeFlag(true);
    DayCycle::EnterPhase(freeMode, freeMode.Rain, DayCycle::kSkyRotation);
    StartCoroutine("Wait2");
}

Routine Weather::Wait3() {
    co_await WaitForSeconds(40);
    SetFog(0.002f, 120, 132, 175);
    DayCycle::StartBlend(freeMode);
    DayCycle::EnableBlender(freeMode);
    // Started but not awaited, so the cross-fade runs alongside the 40 second wait below instead
    // of adding to it.
    StartCoroutine(SmoothChange(DayCycle::kAfterNoon));
    co_await WaitForSeconds(40);
    EveningTime();
}

Routine Weather::Wait4() {
    co_await WaitForSeconds(40);
    // The flag drops 40 seconds into the evening and rises again 55 seconds into the morning,
    // which keeps it down for 45 + 85 + 55 = 185 seconds of a pass.
    SetFadeFlag(false);
    SetFog(0.004f, 103, 103, 103);
    DayCycle::StartBlend(freeMode);
    StartCoroutine(SmoothChange(DayCycle::kEvening));
    co_await WaitForSeconds(5);
    // Rain is switched on 45 seconds into the evening and off 45 seconds into the night, 85
    // seconds later.
    DayCycle::SetRain(freeMode, true);
    co_await WaitForSeconds(40);
    NightTime();
}

Routine Weather::Wait40() {
    SetFadeFlag(false);
    co_await WaitForSeconds(40);
    RenderSettings::fog = true;
    RenderSettings::fogDensity = 0.002f;
    DayCycle::EnableBlender(freeMode);
    DayCycle::StartBlend(freeMode);
    StartCoroutine(SmoothChange(DayCycle::kNight));
    co_await WaitForSeconds(5);
    DayCycle::SetRain(freeMode, false);
    co_await WaitForSeconds(40);
    MorningTime();
}

Routine Weather::Wait1() {
    co_await WaitForSeconds(40);
    Debug::Log("1");
    DayCycle::StartBlend(freeMode);
    StartCoroutine(SmoothChange(DayCycle::kMorning));
    SetFog(0.002f, 106, 106, 106);
    co_await WaitForSeconds(15);
    SetFadeFlag(true);
    co_await WaitForSeconds(25);
    RainTime();
}

Routine Weather::Wait2() {
    co_await WaitForSeconds(12);
    Debug::Log("2");
    SetFog(0.002f, 106, 106, 106);
    DayCycle::StartBlend(freeMode);
    DayCycle::EnableBlender(freeMode);
    StartCoroutine(SmoothChange(DayCycle::kRain));
    co_await WaitForSeconds(12);
    AfterNoonTime();
}

// CrossFade receives pointers to this component's own settings and object, not copies, so both
// must outlive the running fade.
Routine Weather::SmoothChange(int index) {
    return DayCycle::CrossFade(&freeMode, &gameObject(), index);
}
