/*
 * Puts the shared sky, fog and ambient light state back to the values its members start with.
 */
#include "platform/render/RenderSettings.h"

namespace engine {

void RenderSettings::Reset() {
    skybox = nullptr;
    fog = false;
    fogMode = FogMode::ExponentialSquared;
    fogColor = kDefaultFogColor;
    fogDensity = kDefaultFogDensity;
    ambientSkyColor = kDefaultAmbientSkyColor;
    ambientLight = kDefaultAmbientSkyColor;
}

} // namespace engine
