#pragma once

#include "platform/core/Object.h"

#include <vector>

namespace engine {

class CarController;
class Rigidbody;

// The vehicle the package treats as the player's: the player-controlled car controller enabled
// on an active object most recently. When it goes away the one enabled before it takes over.
class PlayerVehicle {
public:
    // Empty when no player car is enabled.
    [[nodiscard]] static Ref<CarController> Get();
    // The rigid body of the active player vehicle, or nullptr when there is none or it has none.
    [[nodiscard]] static Rigidbody* Body();

    // Car controller side.
    static void Enter(CarController& car);
    static void Leave(CarController& car);

    static void Reset() { cars_.clear(); }

private:
    static inline std::vector<Ref<CarController>> cars_; // oldest first
};

} // namespace engine
