/*
 * Gives a collider its slot in the physics world while it is enabled, and works out its
 * world-space shape on demand. Contact finding and ray casts both read WorldShape, which answers
 * from a cache and, when an input changed, has the derived class's LocalShape build the shape
 * before placing and turning it.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Schema.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <cstring>

namespace engine {

void Collider::Describe(Schema<Collider>& s) {
    s.Field("isTrigger", &Collider::isTrigger);
    s.Field("center", &Collider::center);
}

Collider::~Collider() {
    // Unlike Gone in OnDisable, Forget drops the contacts without sending their exit events, so no
    // handler receives a half-destroyed collider.
    PhysicsWorld::Forget(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* body = t->gameObject().GetComponent<Rigidbody>())
            return body;
    return nullptr;
}

const physics::WorldShape& Collider::WorldShape() const {
    if (ShapeStands())
        return shape_;
    const Transform& t = transform();
    // Stored before the inputs are compared, so a pose count that moved without changing them
    // costs one comparison, not one per call.
    shapePose_ = t.poseCount();
    const ShapeInputs now{t.position(), t.rotation(), t.lossyScale(), center, Extent()};
    if (shapeKept_ && std::memcmp(&now, &shapeInputs_, sizeof now) == 0)
        return shape_;
    shapeInputs_ = now;
    shapeKept_ = true;
    ++shapesMade_;
    Vector3 scale = physics::Abs(now.scale);
    shape_ = LocalShape(scale);
    if (now.rotation == Quaternion::identity()) {
        shape_.center = now.position + Vector3::Scale(scale, center);
        return shape_;
    }
    shape_.center = now.position + now.rotation * Vector3::Scale(scale, center);
    for (Vector3& axis : shape_.axis)
        axis = now.rotation * axis;
    return shape_;
}

void Collider::OnEnable() {
    PhysicsWorld::Add(*this);
}

void Collider::OnDisable() {
    PhysicsWorld::Gone(*this);
}

} // namespace engine
