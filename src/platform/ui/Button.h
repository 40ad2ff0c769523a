#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/OpBinding.h"

#include <vector>

namespace engine {

// A clickable widget whose click runs the operations bound to it in scene data.
class Button : public Component {
public:
    bool interactable = true;
    std::vector<OpBinding> onClick;

    // Runs each bound operation, one error unit each, when the button is interactable, active
    // and enabled.
    void Click();

    static void Describe(Schema<Button>& s);
};

} // namespace engine
