#pragma once

namespace engine {

// The vehicle package's component types.
void RegisterVehicleTypes();

} // namespace engine
