#pragma once

#include "platform/core/GameObject.h"
#include "platform/physics/Geometry.h"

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
    [[nodiscard]] physics::WorldShape WorldShape() const;
    [[nodiscard]] physics::Aabb bounds() const { return WorldShape().Bounds(); }

    void OnEnable() final;
    void OnDisable() final;

protected:
    // The shape's kind and extent under the object's scale; the base places and turns it.
    [[nodiscard]] virtual physics::WorldShape LocalShape(Vector3 lossyScale) const = 0;

private:
    friend class PhysicsWorld;
    int physicsId_ = -1; // slot in the physics world while taking part
};

} // namespace engine
