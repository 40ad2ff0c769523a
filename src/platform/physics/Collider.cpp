/*
 * Ties a collider to its object's transform and to the physics world: enabling it takes a slot
 * there, disabling or destroying it gives the slot up. The world shape is worked out from the
 * transform on each call, so nothing here needs to be told when an object moves.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Schema.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

void Collider::Describe(Schema<Collider>& s) {
    s.Field("isTrigger", &Collider::isTrigger);
    s.Field("center", &Collider::center);
}

Collider::~Collider() {
    // Forget drops the standing contacts silently, while Gone in OnDisable also sends their exits
    // to handlers.
    PhysicsWorld::Forget(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* body = t->gameObject().GetComponent<Rigidbody>())
            return body;
    return nullptr;
}

physics::WorldShape Collider::WorldShape() const {
    const Transform& t = transform();
    Vector3 scale = physics::Abs(t.lossyScale());
    Quaternion rotation = t.rotation();
    physics::WorldShape shape = LocalShape(scale);
    if (rotation == Quaternion::identity()) {
        shape.center = t.position() + Vector3::Scale(scale, center);
        return shape;
    }
    shape.center = t.position() + rotation * Vector3::Scale(scale, center);
    for (Vector3& axis : shape.axis)
        axis = rotation * axis;
    return shape;
}

void Collider::OnEnable() {
    PhysicsWorld::Add(*this);
}

void Collider::OnDisable() {
    PhysicsWorld::Gone(*this);
}

} // namespace engine
