/*
 * Turns a label's text into a bar's length and colour. Update parses the text, maps it to a target
 * fill, moves the bar part of the way there and colours it by the fill it has reached. Text that
 * is not a number throws before the bar is touched.
 */
#include "Script/Meter.h"

#include "platform/time/Time.h"

#include <charconv>
#include <cmath>
#include <string>

using namespace engine;

void Meter::Describe(Schema<Meter>& s) {
    s.Field("fillImage", &Meter::fillImage);
    s.Field("gbText", &Meter::gbText);
    s.Field("fillSpeed", &Meter::fillSpeed);
}

float Meter::ParseReading(std::string_view text) {
    std::string_view digits = text;
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!digits.empty() && space(digits.front()))
        digits.remove_prefix(1);
    while (!digits.empty() && space(digits.back()))
        digits.remove_suffix(1);
    // std::from_chars takes no leading plus, so "+5" is cut to "5"; "+-5" keeps its plus and is
    // rejected.
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-')
        digits.remove_prefix(1);
    float value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The end check rejects trailing text such as "12x"; the finite check rejects "inf" and "nan",
    // which from_chars accepts.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() ||
        !std::isfinite(value)) {
        constexpr std::size_t kQuoted = 40;
        std::string quoted(text.substr(0, kQuoted));
        throw RuntimeError("input string \"" + quoted + (text.size() > kQuoted ? "..." : "") +
                           "\" was not in a correct format");
    }
    return value;
}

Color Meter::ColorOf(float fill) {
    // Limits belong to the higher band: 0.45 is already yellow and 0.75 red.
    if (fill < 0.45f)
        return {0, 1, 0, 1};
    if (fill < 0.75f)
        return {1, 0.92156863f, 0.015686275f, 1};
    return {1, 0, 0, 1};
}

void Meter::Update() {
    const float v = ParseReading(gbText->text);
    // For example, 3750 gives 2750 / 5500 * 0.9 + 0.05 = 0.5.
    const float t = Mathf::Clamp01((v - 1000.0f) / 5500.0f * 0.9f + 0.05f);
    targetFillAmount = t;
    // Capped at 1 so that a long frame lands on the target and does not overshoot.
    const float k = Mathf::Clamp01(Time::deltaTime * fillSpeed);
    Image& bar = *fillImage;
    const float f = bar.fillAmount();
    bar.SetFillAmount(f + (t - f) * k);
    bar.color = ColorOf(bar.fillAmount());
}
