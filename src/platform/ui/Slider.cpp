#include "platform/ui/Slider.h"

#include "platform/core/ErrorUnit.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::SetValue(float v) {
    Apply(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    Apply(v, false);
}

// Changing the range or the rounding moves the value into it, as a set would; the event
// compares with the value shown before the change.
void Slider::SetMinValue(float v) {
    float before = value();
    minValue_ = v;
    Settle(before);
}

void Slider::SetMaxValue(float v) {
    float before = value();
    maxValue_ = v;
    Settle(before);
}

void Slider::SetWholeNumbers(bool v) {
    float before = value();
    wholeNumbers_ = v;
    Settle(before);
}

void Slider::Settle(float before) {
    value_ = Clamp(value_);
    if (value_ != before)
        Notify(value_);
}

float Slider::normalizedValue() const {
    if (minValue_ == maxValue_)
        return 0.0f;
    return (value() - minValue_) / (maxValue_ - minValue_);
}

void Slider::AddListener(Listener listener) {
    listeners_.push_back(std::move(listener));
}

void Slider::RemoveAllListeners() {
    listeners_.clear();
}

float Slider::Clamp(float v) const {
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    // NaN is no position on the slider: it goes to the bottom of the range.
    float c = std::isnan(v) ? lo : std::clamp(v, lo, hi);
    return wholeNumbers_ ? std::nearbyint(c) : c;
}

void Slider::Apply(float v, bool notify) {
    float before = value();
    value_ = Clamp(v);
    if (notify && value_ != before)
        Notify(value_);
}

void Slider::Notify(float v) {
    const Json arg = v;
    CallBindings(*this, "onValueChanged", onValueChanged, &arg);
    // Listeners may add listeners: walk a copy.
    const std::vector<Listener> code = listeners_;
    for (const Listener& l : code)
        Guard(this, "onValueChanged", [&] { l(v); });
}

void Slider::Describe(Schema<Slider>& s) {
    s.Field("minValue", &Slider::minValue_);
    s.Field("maxValue", &Slider::maxValue_);
    s.Field("wholeNumbers", &Slider::wholeNumbers_);
    s.Field("value", &Slider::value_);
    s.Field("onValueChanged", &Slider::onValueChanged);
    s.Op("SetValue", &Slider::SetValue);
}

} // namespace engine
