#include "GameRegistry.h"
#include "platform/testing/World.h"

// Every test world knows the game's component types.
[[maybe_unused]] static const bool kGameTypesSet = [] {
    engine::testing::World::SetRegistration(&RegisterAllTypes);
    return true;
}();
