#pragma once

#include "platform/physics/Collider.h"

namespace engine {

// The radius scales with the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    static void Describe(Schema<SphereCollider>& s);

    float radius = 0.5f;

protected:
    [[nodiscard]] physics::WorldShape LocalShape(Vector3 lossyScale) const override;
    [[nodiscard]] Vector3 Extent() const override { return {radius, 0, 0}; }
};

} // namespace engine
