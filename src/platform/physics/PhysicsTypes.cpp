#include "platform/physics/PhysicsTypes.h"

#include "platform/core/Engine.h"
#include "platform/core/Schema.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace engine {

void RegisterPhysicsTypes() {
    Registry::Register<BoxCollider>("BoxCollider");
    Registry::Register<SphereCollider>("SphereCollider");
    Registry::Register<Rigidbody>("Rigidbody");
    Registry::Register<Camera>("Camera");
    Engine::AddStaticReset(Physics::Reset);
    Engine::AddStaticReset(Screen::Reset);
    Engine::AddStaticReset(Application::Reset);
}

} // namespace engine
