#include "platform/render/RenderTypes.h"

namespace engine {

void RegisterRenderTypes() {}

} // namespace engine
