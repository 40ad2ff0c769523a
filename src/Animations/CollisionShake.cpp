/*
 * Jitters an object's local position for shakeDuration seconds, then puts it back where OnEnable
 * recorded it.
 */
#include "Animations/CollisionShake.h"

#include "platform/core/Random.h"
#include "platform/time/Time.h"

using namespace engine;

void CollisionShake::Describe(Schema<CollisionShake>& s) {
    s.Field("shakeDuration", &CollisionShake::shakeDuration);
    s.Field("shakeStrength", &CollisionShake::shakeStrength);
    s.Op("PlayShake", &CollisionShake::PlayShake);
}

void CollisionShake::OnEnable() {
    originalPos = transform().localPosition();
}

void CollisionShake::PlayShake() {
    // A shake stopped midway never reaches its restoring line, but the new one also works from
    // originalPos, so offsets do not add up.
    if (shakeRoutine.IsRunning())
        StopCoroutine(shakeRoutine);
    shakeRoutine = StartCoroutine(Shake());
}

Routine CollisionShake::Shake() {
    float elapsed = 0;
    while (elapsed < shakeDuration) {
        const float r1 = Random::Range(-1.0f, 1.0f);
        const float r2 = Random::Range(-1.0f, 1.0f);
        // With x at 2 and a strength of 0.1, x stays between 1.9 and 2.1.
        transform().SetLocalPosition({originalPos.x + r1 * shakeStrength,
                                      originalPos.y + r2 * shakeStrength, originalPos.z});
        elapsed += Time::deltaTime;
        co_await NextFrame();
    }
    transform().SetLocalPosition(originalPos);
}
