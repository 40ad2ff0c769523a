#include "platform/anim/AnimTypes.h"

namespace engine {

void RegisterAnimTypes() {}

} // namespace engine
