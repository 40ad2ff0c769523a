#include "platform/physics/BoxCollider.h"

#include "platform/core/Schema.h"

namespace engine {

void BoxCollider::Describe(Schema<BoxCollider>& s) {
    s.Inherit<Collider>();
    s.Field("center", &BoxCollider::center);
    s.Field("size", &BoxCollider::size);
}

physics::WorldShape BoxCollider::LocalShape(Vector3 lossyScale) const {
    physics::WorldShape shape;
    shape.kind = physics::WorldShape::Kind::Box;
    shape.center = Vector3::Scale(lossyScale, center);
    Vector3 half = Vector3::Scale(lossyScale, size) * 0.5f;
    shape.half = {std::abs(half.x), std::abs(half.y), std::abs(half.z)};
    return shape;
}

} // namespace engine
