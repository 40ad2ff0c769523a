#pragma once

#include "platform/core/Asset.h"
#include "platform/core/Schema.h"

#include <map>
#include <string>

namespace engine {

// A shared material: named float and colour properties of its shader. Scene files declare it
// under "assets" and components name it; every holder sees the same properties.
class Material : public Asset {
public:
    std::string shader;

    // An absent property reads 0 (black for colours).
    [[nodiscard]] float GetFloat(const std::string& property) const;
    void SetFloat(const std::string& property, float value);
    [[nodiscard]] bool HasFloat(const std::string& property) const;
    [[nodiscard]] Color GetColor(const std::string& property) const;
    void SetColor(const std::string& property, Color value);

    static void Describe(Schema<Material>& s);

private:
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
};

} // namespace engine
