#pragma once

namespace engine {

// Registers the listener and audio sources with the registry, and their process-wide resets.
void RegisterAudioTypes();

} // namespace engine
