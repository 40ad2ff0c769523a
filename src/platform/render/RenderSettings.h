#pragma once

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Material.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

// The process-wide lighting and sky state that components read and write.
class RenderSettings {
public:
    static constexpr Color kDefaultFogColor{0.5f, 0.5f, 0.5f, 1.0f};
    static constexpr float kDefaultFogDensity = 0.01f;
    static constexpr Color kDefaultAmbientSkyColor{0.212f, 0.227f, 0.259f, 1.0f};

    static inline Ref<Material> skybox;
    static inline bool fog = false;
    static inline FogMode fogMode = FogMode::ExponentialSquared;
    static inline Color fogColor = kDefaultFogColor;
    static inline float fogDensity = kDefaultFogDensity;
    static inline Color ambientSkyColor = kDefaultAmbientSkyColor;
    // The flat ambient light colour.
    static inline Color ambientLight = kDefaultAmbientSkyColor;

    // Back to the defaults (engine reset).
    static void Reset();
};

} // namespace engine
