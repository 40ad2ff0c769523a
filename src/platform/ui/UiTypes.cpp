#include "platform/ui/UiTypes.h"

namespace engine {

void RegisterUiTypes() {}

} // namespace engine
