#include "platform/vehicle/VehicleTypes.h"

#include "platform/core/Schema.h"
#include "platform/vehicle/AICarController.h"
#include "platform/vehicle/AIWaypointsContainer.h"

namespace engine {

void RegisterVehicleTypes() {
    Registry::Register<AIWaypointsContainer>("AIWaypointsContainer");
    Registry::Register<AICarController>("AICarController");
}

} // namespace engine
