#pragma once

namespace engine {

// The vehicle package's component types and the reset of its process-wide state.
void RegisterVehicleTypes();

} // namespace engine
