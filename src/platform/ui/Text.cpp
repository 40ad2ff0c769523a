/*
 * Exposes the label's text and color to the schema by name.
 */
#include "platform/ui/Text.h"

namespace engine {

void Text::Describe(Schema<Text>& s) {
    s.Field("text", &Text::text);
    s.Field("color", &Text::color);
}

} // namespace engine
