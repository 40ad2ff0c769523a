#pragma once

#include "platform/core/Schema.h"

namespace engine {

// The ears of the scene. The master volume, 0 to 1, is process-wide.
class AudioListener : public Component {
public:
    [[nodiscard]] static float volume() { return volume_; }
    // Held within 0 to 1.
    static void SetVolume(float value);

    // Back to full volume (engine reset).
    static void Reset() { volume_ = 1.0f; }

private:
    static inline float volume_ = 1.0f;
};

} // namespace engine
