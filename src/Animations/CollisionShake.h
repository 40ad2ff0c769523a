#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"

// A short random jitter of the object's local x and y, then back to where it rests.
class CollisionShake : public engine::Component {
public:
    float shakeDuration = 0.15f;
    float shakeStrength = 0.1f;

    static void Describe(engine::Schema<CollisionShake>& s);

    void OnEnable() override;
    void PlayShake();

private:
    engine::Routine Shake();

    engine::Vector3 originalPos;
    engine::Coroutine shakeRoutine;
};
