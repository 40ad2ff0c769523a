/*
 * Registers the vehicle components and hooks the package's static state into the engine's reset.
 */
#include "platform/vehicle/VehicleTypes.h"

#include "platform/core/Engine.h"
#include "platform/core/Schema.h"
#include "platform/vehicle/AICarController.h"
#include "platform/vehicle/AIWaypointsContainer.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/PlayerVehicle.h"
#include "platform/vehicle/SteeringMode.h"

namespace engine {

void RegisterVehicleTypes() {
    Registry::Register<AIWaypointsContainer>("AIWaypointsContainer");
    Registry::Register<AICarController>("AICarController");
    Registry::Register<CarController>("CarController");
    // Follows after the cars have moved in the same frame.
    Registry::Register<ChaseCamera>("ChaseCamera", 100);
    // The player-car list and the steering mode are static members that belong to no scene object,
    // so they need this explicit reset; it empties the list and returns steering to touch screen.
    Engine::AddStaticReset([] {
        PlayerVehicle::Reset();
        MobileSteering::Reset();
    });
}

} // namespace engine
