/*
 * Start installs the material as the global skybox with "_Blend" at 0. StartBlend rewinds the
 * clock and raises isBlending_, which lets Update work. Update turns the elapsed time into a
 * fraction, writes it to the material and lowers the flag once it reaches 1.
 */
#include "Weathers/SkyboxBlender.h"

#include "platform/core/Log.h"
#include "platform/render/RenderSettings.h"
#include "platform/time/Time.h"

using namespace engine;

namespace {
constexpr const char* kNotAssigned = "Skybox blend material is not assigned.";
}

void SkyboxBlender::Describe(Schema<SkyboxBlender>& s) {
    s.Field("skyboxBlendMaterial", &SkyboxBlender::skyboxBlendMaterial);
    s.Field("blendDuration", &SkyboxBlender::blendDuration);
    s.Op("StartBlend", &SkyboxBlender::StartBlend);
}

void SkyboxBlender::Start() {
    if (!skyboxBlendMaterial) {
        Debug::LogError(kNotAssigned);
        return;
    }
    RenderSettings::skybox = skyboxBlendMaterial;
    skyboxBlendMaterial->SetFloat("_Blend", 0.0f);
}

void SkyboxBlender::StartBlend() {
    if (!skyboxBlendMaterial) {
        Debug::LogError(kNotAssigned);
        return;
    }
    // Called during a running blend, this starts it over from 0.
    blendTime_ = 0.0f;
    isBlending_ = true;
}

void SkyboxBlender::Update() {
    if (!isBlending_)
        return;
    blendTime_ += Time::deltaTime;
    // A duration of zero or less ends the blend in its first frame.
    float b = blendDuration > 0.0f ? blendTime_ / blendDuration : 1.0f;
    // With blendDuration 5, two elapsed seconds give 0.4; an overshoot such as 1.02 is written as
    // exactly 1.
    if (b >= 1.0f) {
        isBlending_ = false;
        b = 1.0f;
    }
    skyboxBlendMaterial->SetFloat("_Blend", b);
}
