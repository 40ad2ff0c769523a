/*
 * Steps a car's rigid body from throttle and steering, and keeps speed in step with it. Enabling
 * and disabling offer the car to PlayerVehicle and withdraw it.
 */
#include "platform/vehicle/CarController.h"

#include "platform/core/Schema.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"
#include "platform/vehicle/PlayerVehicle.h"

#include <algorithm>

namespace engine {

namespace {
constexpr float kKmhPerMs = 3.6f;
} // namespace

void CarController::Describe(Schema<CarController>& s) {
    s.Field("engineRunning", &CarController::engineRunning);
    s.Field("playerControlled", &CarController::playerControlled);
    s.Field("speed", &CarController::speed);
    s.Field("maxspeed", &CarController::maxspeed);
    s.Field("acceleration", &CarController::acceleration);
    s.Field("steerRate", &CarController::steerRate);
    s.Field("throttleInput", &CarController::throttleInput);
    s.Field("steerInput", &CarController::steerInput);
    s.Op("StartEngine", &CarController::StartEngine);
    s.Op("KillEngine", &CarController::KillEngine);
}

// Throttle is cleared as well, so a restarted engine does not pull away on old input. Steering
// input stays.
void CarController::KillEngine() {
    engineRunning = false;
    throttleInput = 0.0f;
}

void CarController::OnEnable() {
    if (playerControlled)
        PlayerVehicle::Enter(*this);
}

void CarController::OnDisable() {
    // Not tied to playerControlled, which may have changed since OnEnable.
    PlayerVehicle::Leave(*this);
}

void CarController::FixedUpdate() {
    Rigidbody* body = GetComponent<Rigidbody>();
    if (!body || body->isKinematic || !body->enabled())
        return;
    Transform& t = transform();
    const Vector3 forward = t.forward();
    // A difference means speed was written since the last step. Writing 72 sets the body to 20 m/s
    // along forward.
    if (speed != appliedSpeed_)
        body->velocity = forward * (speed / kKmhPerMs);
    const float dt = Time::fixedDeltaTime;
    Vector3 heading = forward; // until a steer turns the car
    if (engineRunning) {
        float throttle = std::clamp(throttleInput, -1.0f, 1.0f);
        float v = Vector3::Dot(body->velocity, forward) + throttle * acceleration * dt;
        const float top = maxspeed / kKmhPerMs;
        // Without throttle the velocity is left alone, so the limit of maxspeed (180 km/h is 50
        // m/s) binds only while throttle is applied.
        if (throttle != 0.0f)
            body->velocity = forward * std::clamp(v, -top, top);
        float steer = std::clamp(steerInput, -1.0f, 1.0f);
        // A car at rest does not turn. Speed is measured along the old forward and laid along the
        // new heading, so reversing stays negative.
        if (steer != 0.0f && body->velocity.sqrMagnitude() > 0.0f) {
            t.Rotate({0.0f, steer * steerRate * dt, 0.0f});
            heading = t.forward();
            body->velocity = heading * Vector3::Dot(body->velocity, forward);
        }
    }
    // Measured along the turned heading. Both fields are set together, or the next step would take
    // this result for a value set by game code.
    speed = appliedSpeed_ = Vector3::Dot(body->velocity, heading) * kKmhPerMs;
}

} // namespace engine
