#pragma once

#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    static void Describe(Schema<BoxCollider>& s);

    Vector3 size = Vector3::one(); // in the object's own space, scaled by the transform

protected:
    [[nodiscard]] physics::WorldShape LocalShape(Vector3 lossyScale) const override;
    [[nodiscard]] Vector3 Extent() const override { return size; }
};

} // namespace engine
