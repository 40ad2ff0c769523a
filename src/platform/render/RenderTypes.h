#pragma once

namespace engine {

// Registers cameras, materials, lights and particles with the registry, and the resets of the
// render settings, quality level, screen and application.
void RegisterRenderTypes();

} // namespace engine
