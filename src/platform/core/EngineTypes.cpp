/*
 * Calls the type registration function of each platform subsystem in a fixed order, physics first
 * and character last, so that one call covers them all.
 */
#include "platform/core/EngineTypes.h"

#include "platform/anim/AnimTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/character/CharacterTypes.h"
#include "platform/minimap/MinimapTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiTypes.h"
#include "platform/vehicle/VehicleTypes.h"

namespace engine {

void RegisterEngineTypes() {
    RegisterPhysicsTypes();
    RegisterUiTypes();
    RegisterAnimTypes();
    RegisterRenderTypes();
    RegisterAudioTypes();
    RegisterVehicleTypes();
    RegisterMinimapTypes();
    RegisterCharacterTypes();
}

} // namespace engine
