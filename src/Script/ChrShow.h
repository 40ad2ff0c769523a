#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"

// Reveals its objects one after another, `delay` scaled seconds apart, at each enable.
class ChrShow : public engine::Component {
public:
    engine::Array<engine::Ref<engine::GameObject>> image;
    float delay = 1.0f;

    static void Describe(engine::Schema<ChrShow>& s);

    void OnEnable() override;
    engine::Routine ActivateImagesOneByOne();
};
