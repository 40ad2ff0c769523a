#pragma once

#include "Weathers/SkyboxBlender.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"

// What the two day cycles share: their settings and the steps their phases are made of.

// The scene-set part of a day cycle; per-index arrays follow the phase index.
struct DayCycleSettings {
    engine::Ref<engine::Material> Morning;
    engine::Ref<engine::Material> Rain;
    engine::Ref<engine::Material> AfterNoon;
    engine::Ref<engine::Material> Evening;
    engine::Ref<engine::Material> MidNight;
    engine::Ref<SkyboxBlender> Materials;
    engine::Array<engine::Color> skyboxColors;
    engine::Array<engine::Color> directionalColors;
    engine::Array<engine::Quaternion> lightRotations;
    engine::Ref<engine::Light> directionalLight;
    float transitionDuration = 2.0f;
    engine::Array<engine::Ref<engine::AudioClip>> audioClips;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Array<engine::Ref<engine::GameObject>> rainn;

    static void Describe(engine::Schema<DayCycleSettings>& s);
};

namespace DayCycle {

enum PhaseIndex { kMorning = 0, kRain = 1, kAfterNoon = 2, kEvening = 3, kNight = 4 };

inline constexpr float kSkyRotation = 190.0f;
inline constexpr float kMorningSkyRotation = 50.0f;

// Ambient sky and sun colour from entry 2 of their arrays.
void ApplyStartColors(DayCycleSettings& s);
// Puts the phase material in place at blend 0 and hands it to the blender.
void EnterPhase(DayCycleSettings& s, const engine::Ref<engine::Material>& phaseMaterial,
                float skyRotation);
void StartBlend(DayCycleSettings& s);
void EnableBlender(DayCycleSettings& s);
// Every rain object, in array order.
void SetRain(DayCycleSettings& s, bool active);
// Cross-fades ambient sky colour, sun colour and rotation and the ambient loop toward the
// entries at index; a new looping source on the carrier replaces audioSource at the end.
[[nodiscard]] engine::Routine CrossFade(DayCycleSettings* s, engine::GameObject* carrier,
                                        int index);

} // namespace DayCycle
