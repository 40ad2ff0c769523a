#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string_view>

// A gauge: the number in a label (1000 to 6500) drawn as 5 % to 95 % of a bar that follows it
// smoothly, green, yellow or red by its fill.
class Meter : public engine::Component {
public:
    engine::Ref<engine::Image> fillImage;
    engine::Ref<engine::Text> gbText;
    float fillSpeed = 1;

    static void Describe(engine::Schema<Meter>& s);

    void Update() override;

    // The whole text as a number in the C locale; anything else throws RuntimeError.
    [[nodiscard]] static float ParseReading(std::string_view text);
    [[nodiscard]] static engine::Color ColorOf(float fill);

private:
    float targetFillAmount = 0;
};
