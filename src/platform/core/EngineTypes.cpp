#include "platform/core/EngineTypes.h"

namespace engine {

void RegisterEngineTypes() {}

} // namespace engine
