#include "platform/ui/Button.h"

#include "platform/core/Engine.h"

namespace engine {

void Button::Describe(Schema<Button>& s) {
    s.Field("interactable", &Button::interactable);
    s.Field("onClick", &Button::onClick);
}

void Button::Click() {
    if (!interactable || !isActiveAndEnabled())
        return;
    // A listener may destroy this button or rebind it: walk a copy.
    const std::vector<OpBinding> bindings = onClick;
    for (const OpBinding& b : bindings)
        Engine::Guard(this, "onClick " + b.Label(), [&] { b.Call(); });
}

} // namespace engine
