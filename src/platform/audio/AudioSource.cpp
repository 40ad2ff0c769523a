/*
 * Tracks only whether a source plays. Enabling calls Play if playOnAwake is set; disabling stops
 * it however it was started.
 */
#include "platform/audio/AudioSource.h"

#include <cmath>

namespace engine {

void AudioSource::SetVolume(float value) {
    volume_ = std::isnan(value) ? 0.0f : Mathf::Clamp01(value);
}

// Without a clip there is nothing to play.
void AudioSource::Play() {
    playing_ = static_cast<bool>(clip);
}

void AudioSource::OnEnable() {
    if (playOnAwake)
        Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Describe(Schema<AudioSource>& s) {
    s.Field("clip", &AudioSource::clip);
    // Scene data reaches volume_ without SetVolume, which is why volume() clamps again on reading.
    s.Field("volume", &AudioSource::volume_);
    s.Field("loop", &AudioSource::loop);
    s.Field("playOnAwake", &AudioSource::playOnAwake);
    s.Op("Play", &AudioSource::Play);
    s.Op("Stop", &AudioSource::Stop);
}

} // namespace engine
