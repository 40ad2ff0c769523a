/*
 * Keeps the enabled player cars in a list whose last live entry is the active one; Get() trims
 * dead handles from the end before reading it.
 */
#include "platform/vehicle/PlayerVehicle.h"

#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"

#include <algorithm>

namespace engine {

Ref<CarController> PlayerVehicle::Get() {
    // Controllers destroyed without a disable (engine reset) leave dead handles behind.
    while (!cars_.empty() && !cars_.back())
        cars_.pop_back();
    return cars_.empty() ? Ref<CarController>() : cars_.back();
}

Rigidbody* PlayerVehicle::Body() {
    CarController* car = Get().get();
    return car ? car->GetComponent<Rigidbody>() : nullptr;
}

void PlayerVehicle::Enter(CarController& car) {
    // Removing the car first prevents duplicates and moves a car that enters again to the end.
    Leave(car);
    cars_.emplace_back(car);
}

void PlayerVehicle::Leave(CarController& car) {
    std::erase_if(cars_, [&](const Ref<CarController>& r) { return r == &car || !r; });
}

} // namespace engine
