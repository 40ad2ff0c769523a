#pragma once

namespace engine {

// Registers render settings, materials, lights, particles, quality with the registry, and their
// process-wide resets.
void RegisterRenderTypes();

} // namespace engine
