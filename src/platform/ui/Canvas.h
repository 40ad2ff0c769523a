#pragma once

#include "platform/core/Schema.h"

namespace engine {

// The root of a set of widgets; its enabled flag is what the game switches.
class Canvas : public Component {
public:
    static void Describe(Schema<Canvas>& s);
};

} // namespace engine
