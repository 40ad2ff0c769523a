#pragma once

#include "platform/core/Schema.h"

namespace engine {

// A particle emitter as state: whether it plays. With playOnAwake it plays whenever it becomes
// enabled on an active object; disabling or deactivating it stops it.
class ParticleSystem : public Component {
public:
    bool playOnAwake = true;
    bool loop = true;

    void Play() { playing_ = true; }
    void Stop() { playing_ = false; }
    [[nodiscard]] bool isPlaying() const { return playing_; }

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(Schema<ParticleSystem>& s);

private:
    bool playing_ = false;
};

} // namespace engine
