/*
 * Turns a box's size and the object's scale into the half extents of a physics shape.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/Schema.h"

namespace engine {

void BoxCollider::Describe(Schema<BoxCollider>& s) {
    s.Inherit<Collider>();
    s.Field("size", &BoxCollider::size);
}

physics::WorldShape BoxCollider::LocalShape(Vector3 lossyScale) const {
    physics::WorldShape shape;
    shape.kind = physics::WorldShape::Kind::Box;
    // Abs keeps mirrored objects valid: size 2 at scale -3 gives 3.
    shape.half = physics::Abs(Vector3::Scale(lossyScale, size) * 0.5f);
    return shape;
}

} // namespace engine
