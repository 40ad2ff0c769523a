#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"

// A checkpoint of a chain: the player's car reaching it switches on the next one, shows confetti,
// plays the checkpoint sound and switches this one off.
class NextCP : public engine::Component {
public:
    engine::Ref<engine::GameObject> nextCp;
    engine::Ref<engine::GameObject> confetti;
    engine::Ref<engine::AudioSource> cpSound;

    static void Describe(engine::Schema<NextCP>& s);

    void OnTriggerEnter(engine::Collider& other) override;
};
