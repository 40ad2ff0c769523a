#pragma once

#include "platform/core/Schema.h"

#include <string>

namespace engine {

// An image widget: colour, a fill amount held within 0 to 1, and the name of its sprite.
class Image : public Component {
public:
    Color color = Color::white();
    std::string sprite;

    [[nodiscard]] float fillAmount() const { return Mathf::Clamp01(fillAmount_); }
    void SetFillAmount(float value);

    static void Describe(Schema<Image>& s);

private:
    float fillAmount_ = 1.0f;
};

} // namespace engine
