#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"
#include "platform/render/Material.h"

// Drives "_Blend" of one skybox material from 0 to 1 over blendDuration scaled seconds after each
// StartBlend(); whatever material it holds at a frame takes the running value.
class SkyboxBlender : public engine::Component {
public:
    engine::Ref<engine::Material> skyboxBlendMaterial;
    float blendDuration = 5.0f;

    static void Describe(engine::Schema<SkyboxBlender>& s);

    void Start() override;
    void Update() override;
    void StartBlend();

private:
    float blendTime_ = 0.0f;
    bool isBlending_ = false;
};
