#include "platform/minimap/MinimapTypes.h"

#include "platform/core/Schema.h"
#include "platform/minimap/Minimap.h"

namespace engine {

void RegisterMinimapTypes() {
    // Follows after its target has moved in the same frame.
    Registry::Register<Minimap>("Minimap", 100);
}

} // namespace engine
