/*
 * Enters the collider and body types in the registry by name, and adds Physics::Reset to the
 * engine's static resets so that physics state is cleared with them.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/core/Engine.h"
#include "platform/core/Schema.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsTypes() {
    Registry::Register<BoxCollider>("BoxCollider");
    Registry::Register<SphereCollider>("SphereCollider");
    Registry::Register<Rigidbody>("Rigidbody");
    Engine::AddStaticReset(Physics::Reset);
}

} // namespace engine
