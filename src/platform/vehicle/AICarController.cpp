/*
 * Steers a car in two stages per physics step: Destination() picks a point, then Drive() turns and
 * moves toward it. When there is no point the step does nothing, so rotation, velocity and speed_
 * stay as they were. Speed is worked out in units per second and goes to a non-kinematic rigid
 * body as velocity, or else moves the transform directly. The codec at the end converts the
 * navigation mode to and from its JSON names.
 */
#include "platform/vehicle/AICarController.h"

#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"
#include "platform/vehicle/AIWaypointsContainer.h"
#include "platform/vehicle/CarController.h"

namespace engine {

void AICarController::Describe(Schema<AICarController>& s) {
    s.Field("waypointsContainer", &AICarController::waypointsContainer);
    s.Field("currentWaypointIndex", &AICarController::currentWaypointIndex);
    s.Field("navigationMode", &AICarController::navigationMode);
    s.Field("targetChase", &AICarController::targetChase);
    s.Field("maxSpeed", &AICarController::maxSpeed);
    s.Field("acceleration", &AICarController::acceleration);
    s.Field("steerSpeed", &AICarController::steerSpeed);
    s.Field("nextWaypointDistance", &AICarController::nextWaypointDistance);
}

namespace {

float GroundDistance(Vector3 a, Vector3 b) {
    Vector3 d = b - a;
    d.y = 0;
    return d.magnitude();
}

} // namespace

void AICarController::FixedUpdate() {
    Vector3 point;
    if (Destination(point))
        Drive(point, Time::fixedDeltaTime);
}

bool AICarController::Destination(Vector3& point) {
    if (navigationMode == AINavigationMode::ChaseTarget) {
        GameObject* target = targetChase.get();
        if (target)
            point = target->transform().position();
        return target != nullptr;
    }
    AIWaypointsContainer* route = waypointsContainer.get();
    const int count = route ? route->Count() : 0;
    if (count == 0)
        return false;
    // Adding count handles negative indices, since % keeps the sign: with 4 waypoints, -1 becomes
    // 3, and 7 also becomes 3.
    currentWaypointIndex = ((currentWaypointIndex % count) + count) % count;
    point = route->Waypoint(currentWaypointIndex).position();
    // Advances at most one waypoint per step; if the next one is in range too, the following step
    // moves past it.
    if (GroundDistance(transform().position(), point) < nextWaypointDistance) {
        currentWaypointIndex = (currentWaypointIndex + 1) % count;
        point = route->Waypoint(currentWaypointIndex).position();
    }
    return true;
}

void AICarController::Drive(Vector3 point, float dt) {
    Transform& t = transform();
    Vector3 heading = point - t.position();
    heading.y = 0;
    // Directly above or below the point there is no ground heading to look along, so the car keeps
    // its rotation.
    if (heading.sqrMagnitude() > 1e-6f) {
        Quaternion current = t.rotation();
        Quaternion wanted = Quaternion::LookRotation(heading);
        float angle = Quaternion::Angle(current, wanted);
        float step = steerSpeed * dt;
        // At 120 degrees per second and a 0.02 s step the limit is 2.4 degrees, so a 90 degree
        // turn blends by 2.4 / 90. The comparison also catches a zero angle before it can become
        // the divisor.
        t.SetRotation(angle <= step ? wanted : Quaternion::Slerp(current, wanted, step / angle));
    }
    // A car whose engine was killed slows to a stop.
    const CarController* car = GetComponent<CarController>();
    const float top = car && !car->engineRunning ? 0.0f : maxSpeed / 3.6f;
    Rigidbody* body = GetComponent<Rigidbody>();
    if (body && !body->isKinematic) {
        // Start from what the body kept after its damping, so a braked car stays slow.
        speed_ = Mathf::MoveTowards(body->velocity.magnitude(), top, acceleration * dt);
        body->velocity = t.forward() * speed_;
    } else {
        // Without a body to read back, speed_ itself carries the speed from step to step.
        speed_ = Mathf::MoveTowards(speed_, top, acceleration * dt);
        t.Translate(t.forward() * (speed_ * dt), false);
    }
}

// Names must match exactly; any other value is reported and leaves out unchanged.
void FieldCodec<AINavigationMode>::Read(const Json& v, AINavigationMode& out, LoadContext& ctx) {
    if (v == "FollowWaypoints")
        out = AINavigationMode::FollowWaypoints;
    else if (v == "ChaseTarget")
        out = AINavigationMode::ChaseTarget;
    else
        ctx.Error("expected \"FollowWaypoints\" or \"ChaseTarget\", found " + v.dump());
}

Json FieldCodec<AINavigationMode>::Write(AINavigationMode v, const WriteContext&) {
    return v == AINavigationMode::ChaseTarget ? "ChaseTarget" : "FollowWaypoints";
}

} // namespace engine
