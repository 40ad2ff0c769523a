#pragma once

namespace engine {

// Registers the engine's own component and asset types (colliders, widgets, audio, ...).
void RegisterEngineTypes();

} // namespace engine
