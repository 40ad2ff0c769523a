#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Schema.h"

namespace engine {

// A sound source as state: its clip, volume, looping and whether it plays. With playOnAwake and
// a clip it plays whenever it becomes enabled on an active object; disabling or deactivating it
// stops it. A clip plays until stopped.
class AudioSource : public Component {
public:
    Ref<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = true;

    [[nodiscard]] float volume() const { return Mathf::Clamp01(volume_); }
    // Held within 0 to 1.
    void SetVolume(float value);

    void Play();
    void Stop() { playing_ = false; }
    [[nodiscard]] bool isPlaying() const { return playing_; }

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(Schema<AudioSource>& s);

private:
    float volume_ = 1.0f;
    bool playing_ = false;
};

} // namespace engine
