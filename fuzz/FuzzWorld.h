#pragma once

#include "GameRegistry.h"
#include "platform/testing/World.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Every fuzzed world knows the game's component types, as the game does.
inline void UseGameTypes() {
    engine::testing::World::SetRegistration(&RegisterAllTypes);
}

inline std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

} // namespace fuzz
