/*
 * Supplies the steps of a phase change: EnterPhase installs the skybox material, StartBlend sets
 * its blender going, and CrossFade works over many frames on colours, light and sound. They share
 * the caller's settings and the global render settings, so a fade starts from whatever values are
 * in place when it begins.
 */
#include "Weathers/DayCycle.h"

#include "platform/render/RenderSettings.h"
#include "platform/time/Time.h"

using namespace engine;

void DayCycleSettings::Describe(Schema<DayCycleSettings>& s) {
    s.Field("Morning", &DayCycleSettings::Morning);
    s.Field("Rain", &DayCycleSettings::Rain);
    s.Field("AfterNoon", &DayCycleSettings::AfterNoon);
    s.Field("Evening", &DayCycleSettings::Evening);
    s.Field("MidNight", &DayCycleSettings::MidNight);
    s.Field("Materials", &DayCycleSettings::Materials);
    s.Field("skyboxColors", &DayCycleSettings::skyboxColors);
    s.Field("directionalColors", &DayCycleSettings::directionalColors);
    s.Field("lightRotations", &DayCycleSettings::lightRotations);
    s.Field("directionalLight", &DayCycleSettings::directionalLight);
    s.Field("transitionDuration", &DayCycleSettings::transitionDuration);
    s.Field("audioClips", &DayCycleSettings::audioClips);
    s.Field("audioSource", &DayCycleSettings::audioSource);
    s.Field("rainn", &DayCycleSettings::rainn);
}

namespace DayCycle {

namespace {

constexpr float kLoopVolume = 0.6f;

// An unset source fails the step; one already destroyed has nothing left to fade.
float VolumeOf(const Ref<AudioSource>& source) {
    if (!source.IsEmpty() && !source)
        return 0.0f;
    return source->volume();
}

} // namespace

void ApplyStartColors(DayCycleSettings& s) {
    RenderSettings::ambientSkyColor = s.skyboxColors[kAfterNoon];
    s.directionalLight->color = s.directionalColors[kAfterNoon];
}

void EnterPhase(DayCycleSettings& s, const Ref<Material>& phaseMaterial, float skyRotation) {
    phaseMaterial->SetFloat("_Rotation", skyRotation);
    RenderSettings::skybox = phaseMaterial;
    phaseMaterial->SetFloat("_Blend", 0.0f);
    s.Materials->SetEnabled(true);
    s.Materials->skyboxBlendMaterial = phaseMaterial;
}

void StartBlend(DayCycleSettings& s) {
    s.Materials->StartBlend();
}

void EnableBlender(DayCycleSettings& s) {
    s.Materials->SetEnabled(true);
}

void SetRain(DayCycleSettings& s, bool active) {
    for (auto& rain : s.rainn)
        rain->SetActive(active);
}

// The settings are read again after every wait, so the object behind the pointer must outlive the
// fade.
Routine CrossFade(DayCycleSettings* s, GameObject* carrier, int index) {
    // An index past the end of one of these arrays ends the routine before anything changes, so
    // the current colours, light and loop stay.
    if (index >= s->skyboxColors.Length() || index >= s->directionalColors.Length() ||
        index >= s->lightRotations.Length() || index >= s->audioClips.Length())
        co_return;
    // Start and target values are taken before the first wait, so each frame blends from the same
    // base and not from its own last result.
    const Color startSkyColor = RenderSettings::ambientSkyColor;
    const Color startDirColor = s->directionalLight->color;
    const Quaternion startRotation = s->directionalLight->transform().rotation();
    const Color targetSkyColor = s->skyboxColors[index];
    const Color targetDirColor = s->directionalColors[index];
    const Quaternion targetRotation = s->lightRotations[index];
    const Ref<AudioClip> clip = s->audioClips[index];
    float time = 0.0f;
    const float startVolume = VolumeOf(s->audioSource);

    AudioSource& added = carrier->AddComponent<AudioSource>();
    added.clip = clip;
    added.SetVolume(0.0f);
    added.Play();
    added.loop = true;
    const Ref<AudioSource> newAudioSource = added;

    while (time < s->transitionDuration) {
        // At 0.5 s of a 2 s fade this is 0.25: the new loop plays at 0.15, and an old one that
        // began at 0.6 is down to 0.45.
        float f = Mathf::Clamp01(time / s->transitionDuration);
        RenderSettings::ambientSkyColor = Color::Lerp(startSkyColor, targetSkyColor, f);
        s->directionalLight->color = Color::Lerp(startDirColor, targetDirColor, f);
        s->directionalLight->transform().SetRotation(
            Quaternion::Slerp(startRotation, targetRotation, f));
        // The old source may be destroyed while the fade runs, so it is fetched and tested each
        // frame.
        if (AudioSource* old = s->audioSource.get())
            old->SetVolume(startVolume + (0.0f - startVolume) * f);
        newAudioSource->SetVolume(kLoopVolume * f);
        time += Time::deltaTime;
        co_await NextFrame{};
    }
    // The loop ends without a pass at fraction 1, so the exact targets are written here; a
    // duration of 0 jumps straight to them.
    RenderSettings::ambientSkyColor = targetSkyColor;
    s->directionalLight->color = targetDirColor;
    s->directionalLight->transform().SetRotation(targetRotation);
    // Has to precede the assignment, after which audioSource names the new loop, the one a
    // following CrossFade will fade out.
    Destroy(s->audioSource.get());
    s->audioSource = newAudioSource;
}

} // namespace DayCycle
