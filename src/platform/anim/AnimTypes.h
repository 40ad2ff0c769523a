#pragma once

namespace engine {

// Registers animators and timelines with the registry, and their process-wide resets.
void RegisterAnimTypes();

} // namespace engine
