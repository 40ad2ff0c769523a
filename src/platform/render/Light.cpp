/*
 * Describes a light's fields and converts LightType to and from its name. Read and Write search
 * the same table, so a new kind needs one entry there to work both ways.
 */
#include "platform/render/Light.h"

#include <array>
#include <utility>

namespace engine {

namespace {
constexpr std::array<std::pair<LightType, const char*>, 3> kLightTypeNames{{
    {LightType::Directional, "Directional"},
    {LightType::Point, "Point"},
    {LightType::Spot, "Spot"},
}};
} // namespace

void Light::Describe(Schema<Light>& s) {
    // "type" names the component in scene files.
    s.Field("lightType", &Light::type);
    s.Field("color", &Light::color);
    s.Field("intensity", &Light::intensity);
}

void FieldCodec<LightType>::Read(const Json& v, LightType& out, LoadContext& ctx) {
    // On a non-string or unknown name the error is reported and out keeps its value.
    if (v.is_string())
        for (auto& [type, name] : kLightTypeNames)
            if (v.get<std::string>() == name) {
                out = type;
                return;
            }
    ctx.Error("expected \"Directional\", \"Point\" or \"Spot\", found " + v.dump());
}

Json FieldCodec<LightType>::Write(LightType v, const WriteContext&) {
    for (auto& [type, name] : kLightTypeNames)
        if (type == v)
            return name;
    // A value without a table entry becomes null, which Read rejects.
    return nullptr;
}

} // namespace engine
