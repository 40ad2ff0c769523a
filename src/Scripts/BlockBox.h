#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"

// An obstacle box: a car that runs into it crashes, with the crash sound.
class BlockBox : public engine::Component {
public:
    static void Describe(engine::Schema<BlockBox>& s);

    engine::Ref<engine::AudioSource> audioSource;

    void Start() override;
    void OnCollisionEnter(engine::Collision& collision) override;
};
