/*
 * Registers a sphere collider's fields and builds its scaled shape.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/core/Schema.h"

namespace engine {

void SphereCollider::Describe(Schema<SphereCollider>& s) {
    s.Inherit<Collider>();
    s.Field("radius", &SphereCollider::radius);
}

physics::WorldShape SphereCollider::LocalShape(Vector3 lossyScale) const {
    physics::WorldShape shape;
    shape.kind = physics::WorldShape::Kind::Sphere;
    // A negative radius counts by its size: -0.5 at scale (1, 3, 2) gives 1.5.
    shape.radius = std::abs(radius) * std::max({lossyScale.x, lossyScale.y, lossyScale.z});
    return shape;
}

} // namespace engine
