/*
 * Holds the text of an input field and tells listeners about changes. Both setters and
 * SetCharacterLimit go through Apply, which cuts the text, stores it and raises onValueChanged if
 * asked; EndEdit raises onEndEdit without touching the text. Raise runs scene bindings first, then
 * code listeners.
 */
#include "platform/ui/InputField.h"

#include "platform/core/ErrorUnit.h"

namespace engine {

namespace {

// The text cut after `limit` UTF-8 characters, never inside one.
std::string Truncate(std::string s, int limit) {
    if (limit <= 0)
        return s;
    int count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character and are not counted. With limit 2, "aéb"
        // is four bytes; the cut falls at index 3, before "b", leaving "aé".
        bool continuation = (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80;
        if (!continuation && count++ == limit) {
            s.resize(i);
            break;
        }
    }
    return s;
}

} // namespace

void InputField::SetText(std::string value) {
    Apply(std::move(value), true);
}

void InputField::SetTextWithoutNotify(std::string value) {
    Apply(std::move(value), false);
}

void InputField::EndEdit() {
    Raise(onEndEdit, endEdit_, "onEndEdit");
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = limit;
    Apply(text_, true);
}

void InputField::AddValueChangedListener(Listener listener) {
    valueChanged_.push_back(std::move(listener));
}

void InputField::AddEndEditListener(Listener listener) {
    endEdit_.push_back(std::move(listener));
}

void InputField::Apply(std::string value, bool notify) {
    value = Truncate(std::move(value), characterLimit_);
    // Compared after the cut: with limit 3 and text "abc", setting "abcd" changes nothing and
    // raises nothing.
    if (value == text_)
        return;
    text_ = std::move(value);
    if (notify)
        Raise(onValueChanged, valueChanged_, "onValueChanged");
}

void InputField::Raise(const std::vector<OpBinding>& bound, const std::vector<Listener>& code,
                       const char* what) {
    // A listener may set the text again; the copy gives the remaining listeners of this round the
    // same value.
    const std::string text = text_;
    const Json arg = text;
    CallBindings(*this, what, bound, &arg);
    // Walks a copy, since a listener that adds another would otherwise invalidate the loop.
    const std::vector<Listener> listeners = code;
    for (const Listener& l : listeners)
        Guard(this, what, [&] { l(text); });
}

void InputField::Describe(Schema<InputField>& s) {
    s.Field("text", &InputField::text_);
    s.Field("characterLimit", &InputField::characterLimit_);
    s.Field("onValueChanged", &InputField::onValueChanged);
    s.Field("onEndEdit", &InputField::onEndEdit);
    s.Op("SetText", &InputField::SetText);
    s.Op("EndEdit", &InputField::EndEdit);
}

} // namespace engine
