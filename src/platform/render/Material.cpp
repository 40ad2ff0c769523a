/*
 * Stores shader properties in two maps, one for floats and one for colours, so a name may exist in
 * both. Setters add or overwrite.
 */
#include "platform/render/Material.h"

namespace engine {

float Material::GetFloat(const std::string& property) const {
    // Uses find because operator[] would add the property, and HasFloat would then report it as
    // present.
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetFloat(const std::string& property, float value) {
    floats_[property] = value;
}

bool Material::HasFloat(const std::string& property) const {
    return floats_.contains(property);
}

Color Material::GetColor(const std::string& property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Color::clear() : it->second;
}

void Material::SetColor(const std::string& property, Color value) {
    colors_[property] = value;
}

void Material::Describe(Schema<Material>& s) {
    s.Field("shader", &Material::shader);
    s.Field("floats", &Material::floats_);
    s.Field("colors", &Material::colors_);
}

} // namespace engine
