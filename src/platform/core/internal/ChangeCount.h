#pragma once

// Shared by the engine layer's sources only: game code includes the public headers.

#include <cstdint>

namespace engine::ChangeCount {

// Counts the changes that caches over the object tree depend on: a component added or destroyed,
// an object reparented or destroyed. While it stands still, what such a cache saw still holds.
inline std::uint64_t tree = 0;

inline void TreeChanged() {
    ++tree;
}

} // namespace engine::ChangeCount
