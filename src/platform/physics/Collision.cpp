/*
 * Reaches the other side's object, transform and body through its collider, fetched anew on each
 * call; the body may sit on an ancestor.
 */
#include "platform/physics/Collision.h"

#include "platform/physics/Collider.h"

namespace engine {

Collision::Collision(Collider& other, Vector3 relative)
    : relativeVelocity(relative), other_(&other) {}

GameObject& Collision::gameObject() const {
    return collider().gameObject();
}

Transform& Collision::transform() const {
    return collider().transform();
}

Rigidbody* Collision::rigidbody() const {
    return collider().attachedRigidbody();
}

} // namespace engine
