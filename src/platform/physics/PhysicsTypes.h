#pragma once

namespace engine {

// Registers colliders, rigid bodies, the camera and the screen with the registry, and their
// process-wide resets.
void RegisterPhysicsTypes();

} // namespace engine
