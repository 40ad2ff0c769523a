#pragma once

#include "platform/core/Schema.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

// A light: its kind, colour and intensity. Its direction is the rotation of its object.
class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;

    static void Describe(Schema<Light>& s);
};

// Scene files name the kind under "lightType": "Directional", "Point" or "Spot".
template <> struct FieldCodec<LightType> : detail::CopiedAsIs<LightType> {
    static void Read(const Json& v, LightType& out, LoadContext& ctx);
    static Json Write(LightType v, const WriteContext& ctx);
};

} // namespace engine
