#include "platform/ui/Image.h"

#include <cmath>

namespace engine {

void Image::SetFillAmount(float value) {
    // NaN would slip through a clamp; an empty bar is the safer reading.
    fillAmount_ = std::isnan(value) ? 0.0f : Mathf::Clamp01(value);
}

void Image::Describe(Schema<Image>& s) {
    s.Field("color", &Image::color);
    s.Field("sprite", &Image::sprite);
    s.Field("fillAmount", &Image::fillAmount_);
}

} // namespace engine
