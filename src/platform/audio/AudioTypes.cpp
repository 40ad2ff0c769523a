/*
 * Registers the audio types under their scene names. The listener's volume is static and outlives
 * any one listener, so it needs a reset of its own.
 */
#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Schema.h"

namespace engine {

void RegisterAudioTypes() {
    Registry::Register<AudioClip>("AudioClip");
    Registry::Register<AudioSource>("AudioSource");
    Registry::Register<AudioListener>("AudioListener");
    Engine::AddStaticReset([] { AudioListener::Reset(); });
}

} // namespace engine
