/*
 * Sets the shared master volume, turning NaN into 0 before clamping.
 */
#include "platform/audio/AudioListener.h"

#include <cmath>

namespace engine {

void AudioListener::SetVolume(float value) {
    volume_ = std::isnan(value) ? 0.0f : Mathf::Clamp01(value);
}

} // namespace engine
