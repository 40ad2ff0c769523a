#pragma once

#include "platform/core/OpBinding.h"
#include "platform/core/Schema.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

// A text input field. A change of text raises onValueChanged, ending an edit raises onEndEdit;
// bound operations get the text unless the binding fixes "arg".
class InputField : public Component {
public:
    using Listener = std::function<void(const std::string&)>;

    std::vector<OpBinding> onValueChanged;
    std::vector<OpBinding> onEndEdit;

    [[nodiscard]] const std::string& text() const { return text_; }
    // Cut to characterLimit characters (0: no limit).
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);
    // What the player's typing ends in: the text set, then the edit ended.
    void EndEdit();
    [[nodiscard]] int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);

    void AddValueChangedListener(Listener listener);
    void AddEndEditListener(Listener listener);

    static void Describe(Schema<InputField>& s);

private:
    void Apply(std::string value, bool notify);
    void Raise(const std::vector<OpBinding>& bound, const std::vector<Listener>& code,
               const char* what);

    std::string text_;
    int characterLimit_ = 0;
    std::vector<Listener> valueChanged_;
    std::vector<Listener> endEdit_;
};

} // namespace engine
