#pragma once

#include <functional>
#include <string>

namespace engine {

// Work handed from service threads to the main thread. Drained first in every frame, also at
// time scale 0. Each item is one unit: an exception ends that item only and is logged.
void PostToMain(std::function<void()> fn, std::string origin = "main-thread queue");

namespace MainThreadQueue {
// Runs every item posted before the call (items posted meanwhile wait for the next drain).
// Returns the number of items run.
int Drain();
[[nodiscard]] bool Empty();
void Clear();
} // namespace MainThreadQueue

} // namespace engine
