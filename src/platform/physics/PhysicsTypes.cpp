#include "platform/physics/PhysicsTypes.h"

namespace engine {

void RegisterPhysicsTypes() {}

} // namespace engine
