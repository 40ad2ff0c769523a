#include "platform/audio/AudioTypes.h"

namespace engine {

void RegisterAudioTypes() {}

} // namespace engine
