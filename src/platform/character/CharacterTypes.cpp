/*
 * Adds Health to the registry under the name "Health".
 */
#include "platform/character/CharacterTypes.h"

#include "platform/character/Health.h"
#include "platform/core/Schema.h"

namespace engine {

void RegisterCharacterTypes() {
    Registry::Register<Health>("Health");
}

} // namespace engine
