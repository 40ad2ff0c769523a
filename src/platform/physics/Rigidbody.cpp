#include "platform/physics/Rigidbody.h"

#include "platform/core/Schema.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

void Rigidbody::Describe(Schema<Rigidbody>& s) {
    s.Field("velocity", &Rigidbody::velocity);
    s.Field("drag", &Rigidbody::drag);
    s.Field("isKinematic", &Rigidbody::isKinematic);
}

Rigidbody::~Rigidbody() {
    PhysicsWorld::Forget(*this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Add(*this);
}

void Rigidbody::OnDisable() {
    PhysicsWorld::Forget(*this);
}

void Rigidbody::Integrate(float dt) {
    if (isKinematic)
        return;
    // Implicit damping, v / (1 + drag dt): stable for any drag, so a brake of 500 stops the body
    // within a step instead of reversing it. Negative drag counts as none.
    velocity = velocity * (1.0f / (1.0f + std::max(0.0f, drag) * dt));
    if (velocity.sqrMagnitude() > 0)
        transform().Translate(velocity * dt, false);
}

} // namespace engine
