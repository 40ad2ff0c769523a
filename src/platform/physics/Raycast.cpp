/*
 * Public ray casts: each forwards to PhysicsWorld::Raycast and reduces its optional result to a
 * bool, the Ray overloads by way of the vector ones. The RaycastHit accessors read through its
 * collider, which must therefore still exist.
 */
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

Transform& RaycastHit::transform() const {
    return collider->transform();
}

GameObject& RaycastHit::gameObject() const {
    return collider->gameObject();
}

Rigidbody* RaycastHit::rigidbody() const {
    return collider->attachedRigidbody();
}

namespace Physics {

bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask) {
    auto found = PhysicsWorld::Raycast(origin, direction, maxDistance, layerMask);
    // On a miss hit keeps its earlier contents, so the result has to be tested before hit is read.
    if (found)
        hit = *found;
    return found.has_value();
}

bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask) {
    return PhysicsWorld::Raycast(origin, direction, maxDistance, layerMask).has_value();
}

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask);
}

bool Raycast(const Ray& ray, float maxDistance, int layerMask) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask);
}

} // namespace Physics

} // namespace engine
