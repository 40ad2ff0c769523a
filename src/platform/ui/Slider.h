#pragma once

#include "platform/core/OpBinding.h"
#include "platform/core/Schema.h"

#include <functional>
#include <vector>

namespace engine {

// A slider widget. Its value stays within its range (rounded when wholeNumbers is set); a
// change of value, by the player or by code, raises onValueChanged at once, and setting the
// value it already holds raises nothing.
class Slider : public Component {
public:
    using Listener = std::function<void(float)>;

    // Scene-bound listeners: the operation gets the new value unless the binding fixes "arg".
    std::vector<OpBinding> onValueChanged;

    [[nodiscard]] float value() const { return Clamp(value_); }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    [[nodiscard]] float minValue() const { return minValue_; }
    void SetMinValue(float v);
    [[nodiscard]] float maxValue() const { return maxValue_; }
    void SetMaxValue(float v);
    [[nodiscard]] bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool v);
    [[nodiscard]] float normalizedValue() const;

    // Code listeners run after the scene-bound ones; each listener is one error unit.
    void AddListener(Listener listener);
    void RemoveAllListeners();

    static void Describe(Schema<Slider>& s);

private:
    [[nodiscard]] float Clamp(float v) const;
    void Apply(float v, bool notify);
    void Settle(float before);
    void Notify(float v);

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
    std::vector<Listener> listeners_;
};

} // namespace engine
