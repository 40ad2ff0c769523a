#pragma once

#include "platform/core/Schema.h"

#include <string>

namespace engine {

// A text label.
class Text : public Component {
public:
    std::string text;
    Color color = Color::black();

    static void Describe(Schema<Text>& s);
};

} // namespace engine
