/*
 * Gives Canvas a schema with no fields or operations of its own.
 */
#include "platform/ui/Canvas.h"

namespace engine {

void Canvas::Describe(Schema<Canvas>&) {}

} // namespace engine
