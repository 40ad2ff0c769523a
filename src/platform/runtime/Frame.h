#pragma once

#include <cstdint>

namespace engine {

// One frame of the game, every phase in order. realFrameUs is the real time since the last
// frame (capped); the clock advances by it times the time scale.
void RunFrame(std::int64_t realFrameUs);

} // namespace engine
