/*
 * Ties the playing flag to the component being enabled, and registers its settings and operations.
 */
#include "platform/render/ParticleSystem.h"

namespace engine {

void ParticleSystem::OnEnable() {
    if (playOnAwake)
        Play();
}

void ParticleSystem::OnDisable() {
    // Also stops a system started by hand; without playOnAwake it stays stopped when enabled
    // again.
    Stop();
}

void ParticleSystem::Describe(Schema<ParticleSystem>& s) {
    s.Field("playOnAwake", &ParticleSystem::playOnAwake);
    s.Field("loop", &ParticleSystem::loop);
    s.Op("Play", &ParticleSystem::Play);
    s.Op("Stop", &ParticleSystem::Stop);
}

} // namespace engine
