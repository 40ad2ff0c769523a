#pragma once

namespace engine {

// Registers colliders and rigid bodies with the registry, and the physics world's reset.
void RegisterPhysicsTypes();

} // namespace engine
