/*
 * Destroys a colliding object tagged Player, which takes it out of the count GameManager wins by.
 */
#include "Scripts/Destroy.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

void Destroy::Describe(engine::Schema<Destroy>&) {}

void Destroy::OnCollisionEnter(engine::Collision& collision) {
    engine::GameObject& other = collision.gameObject();
    if (other.CompareTag("Player"))
        engine::Destroy(other);
}
