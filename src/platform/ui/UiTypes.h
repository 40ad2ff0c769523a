#pragma once

namespace engine {

// Registers widgets with the registry, and their process-wide resets.
void RegisterUiTypes();

} // namespace engine
