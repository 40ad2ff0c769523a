#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"
#include "platform/input/SwipeGestures.h"

// A parking-jam car. A swipe that begins on it picks it, the swipe's direction sets which way
// it drives along its own axis, and at the swipe's end it drives straight in the physics step
// until its hit ray finds a car or an obstacle (a crash) or a border hands it on. While it
// touches another car it waits.
class PlayerControl : public engine::Component {
public:
    static void Describe(engine::Schema<PlayerControl>& s);

    bool Horizontal = false;
    bool right = false;
    bool up = false;
    float speed = 10.0f;
    int dir = 0;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::AudioSource> audioSource2;
    bool Swipe = false;
    bool LerpStart = false;
    bool blockedByPlayer = false;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void FixedUpdate() override;

    void On_SwipeStart(const engine::Gesture& gesture);
    void On_Swipe(const engine::Gesture& gesture);
    void On_SwipeEnd(const engine::Gesture& gesture);

    void CheckForHit();
    void Reset();
    engine::Routine DElayAnim();

    void OnCollisionEnter(engine::Collision& collision) override;
    void OnCollisionExit(engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    // The sense a swipe gives this car: +1, -1, or 0 when it runs across the car's axis.
    [[nodiscard]] int SenseOf(engine::SwipeDirection swipe) const;
};

// The crash sound that cars and obstacle boxes share: the audio source on the object named
// "AudioManager2" (empty when that object has none). Throws when there is no such object.
[[nodiscard]] engine::Ref<engine::AudioSource> CrashSoundSource();
