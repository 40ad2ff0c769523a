#pragma once

#include "platform/core/GameObject.h"

namespace engine {

template <class T> class Schema;

// The vehicle-physics car controller. With its engine running it drives its object's rigid body
// from throttle and steering input; speed is the current forward speed in km/h, and a value set
// by game code is handed to the body at the next physics step. Without a rigid body it is state
// only. A player-controlled controller that is enabled on an active object is a candidate for
// the active player vehicle (PlayerVehicle.h).
class CarController : public Component {
public:
    static void Describe(Schema<CarController>& s);

    bool engineRunning = true;
    bool playerControlled = true;
    float speed = 0.0f;         // km/h, forward positive
    float maxspeed = 180.0f;    // km/h
    float acceleration = 8.0f;  // m/s² at full throttle
    float steerRate = 60.0f;    // degrees a second at full lock
    float throttleInput = 0.0f; // -1 to 1
    float steerInput = 0.0f;    // -1 to 1

    void StartEngine() { engineRunning = true; }
    void KillEngine();

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    float appliedSpeed_ = 0.0f; // what the last step left in speed
};

} // namespace engine
