/*
 * Turns a collision with a Player-tagged object into a crash: Reset stops the car, then the source
 * found at start-up plays.
 */
#include "Scripts/BlockBox.h"

#include "Scripts/PlayerControl.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

using namespace engine;

void BlockBox::Describe(Schema<BlockBox>& s) {
    s.Field("audioSource", &BlockBox::audioSource);
}

void BlockBox::Start() {
    audioSource = CrashSoundSource();
}

void BlockBox::OnCollisionEnter(Collision& collision) {
    GameObject& other = collision.gameObject();
    if (!other.CompareTag("Player"))
        return;
    PlayerControl* car = other.GetComponent<PlayerControl>();
    // A tagged object without the component throws before the sound starts.
    if (!car)
        throw NullReferenceError(other.Path() + " has no PlayerControl");
    car->Reset();
    audioSource->Play();
}
