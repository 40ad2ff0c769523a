#pragma once

#include "platform/core/GameObject.h"
#include "platform/physics/Geometry.h"

#include <bit>
#include <cstdint>

namespace engine {

template <class T> class Schema;
class Rigidbody;

// A volume that takes part in contacts and ray casts while it is enabled on an active object.
class Collider : public Component {
public:
    static void Describe(Schema<Collider>& s);

    ~Collider() override;

    // Triggers report overlaps and never count as solid.
    bool isTrigger = false;
    Vector3 center; // in the object's own space

    // The rigid body on this object or the nearest ancestor that has one.
    [[nodiscard]] Rigidbody* attachedRigidbody() const;
    // Kept until the world pose or a field that shapes it changes.
    [[nodiscard]] const physics::WorldShape& WorldShape() const;
    [[nodiscard]] physics::Aabb bounds() const { return WorldShape().Bounds(); }

    void OnEnable() final;
    void OnDisable() final;

protected:
    // The shape's kind and extent under the object's scale; the base places and turns it.
    [[nodiscard]] virtual physics::WorldShape LocalShape(Vector3 lossyScale) const = 0;
    // The derived fields LocalShape reads.
    [[nodiscard]] virtual Vector3 Extent() const = 0;

private:
    friend class PhysicsWorld;
    // Nothing the kept shape was made from changed: WorldShape would return it as it is.
    [[nodiscard]] bool ShapeStands() const {
        return gameObject().transform().poseCount() == shapePose_ && shapeKept_ &&
               Same(center, shapeInputs_.center) && Same(Extent(), shapeInputs_.extent);
    }
    // Bit for bit.
    [[nodiscard]] static bool Same(const Vector3& a, const Vector3& b) {
        auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
        return bits(a.x) == bits(b.x) && bits(a.y) == bits(b.y) && bits(a.z) == bits(b.z);
    }
    // What the kept shape was made from, compared bit for bit.
    struct ShapeInputs {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale, center, extent;
    };
    mutable ShapeInputs shapeInputs_;
    mutable physics::WorldShape shape_;
    mutable std::uint64_t shapePose_ = 0; // the transform's pose count at the last check
    mutable bool shapeKept_ = false;
    mutable std::uint64_t shapesMade_ = 0; // shapes computed so far
    int physicsId_ = -1;                   // slot in the physics world while taking part
};

} // namespace engine
