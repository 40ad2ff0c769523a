/*
 * Runs a button's bound operations on a click, and ignores clicks while it is not interactable or
 * active.
 */
#include "platform/ui/Button.h"

namespace engine {

void Button::Describe(Schema<Button>& s) {
    s.Field("interactable", &Button::interactable);
    s.Field("onClick", &Button::onClick);
}

void Button::Click() {
    if (!interactable || !isActiveAndEnabled())
        return;
    CallBindings(*this, "onClick", onClick);
}

} // namespace engine
