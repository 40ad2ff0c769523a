#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace engine {

class Collider;
class Rigidbody;

// What a collision handler learns about the other side of the contact.
struct Collision {
    Collision(Collider& other, Vector3 relativeVelocity);

    // Own velocity minus the other side's (zero for sides without a rigid body).
    Vector3 relativeVelocity;

    [[nodiscard]] Collider& collider() const { return other_.Checked(); }
    [[nodiscard]] GameObject& gameObject() const;
    [[nodiscard]] Transform& transform() const;
    // The other side's rigid body, or null when it has none.
    [[nodiscard]] Rigidbody* rigidbody() const;

private:
    Ref<Collider> other_;
};

} // namespace engine
