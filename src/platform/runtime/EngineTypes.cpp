/*
 * Calls the registration function of each engine area in turn and keeps no state of its own. A new
 * area's types are registered by this route only once its call is added to the list.
 */
#include "platform/runtime/EngineTypes.h"

#include "platform/anim/AnimTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/character/CharacterTypes.h"
#include "platform/input/InputStep.h"
#include "platform/minimap/MinimapTypes.h"
#include "platform/nav/NavTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/transition/ScreenTransition.h"
#include "platform/ui/UiTypes.h"
#include "platform/vehicle/VehicleTypes.h"

namespace engine {

void RegisterEngineTypes() {
    RegisterPhysicsTypes();
    RegisterUiTypes();
    RegisterAnimTypes();
    // Besides its types, this adds the resets for render settings, quality, screen and
    // application.
    RegisterRenderTypes();
    RegisterAudioTypes();
    RegisterVehicleTypes();
    RegisterMinimapTypes();
    RegisterCharacterTypes();
    RegisterInputTypes();
    RegisterNavTypes();
    RegisterTransitionTypes();
}

} // namespace engine
