#pragma once

#include "platform/core/Asset.h"

namespace engine {

// A sound, known by its name; nothing is decoded or played.
class AudioClip : public Asset {};

} // namespace engine
