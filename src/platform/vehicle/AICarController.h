#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"

namespace engine {

class AIWaypointsContainer;

// How an AI car picks the point it drives to.
enum class AINavigationMode { FollowWaypoints, ChaseTarget };

// Drives its car toward the current waypoint of its route (or toward a chased object) in each
// physics step: turns toward the point at a bounded rate and speeds up to its top speed. Reaching
// a waypoint moves on to the next one, from the last back to the first. A car controller on the
// same object whose engine is off brings the car to a stop.
class AICarController : public Component {
public:
    Ref<AIWaypointsContainer> waypointsContainer;
    // Kept when the route changes; read modulo the route's length.
    int currentWaypointIndex = 0;
    AINavigationMode navigationMode = AINavigationMode::FollowWaypoints;
    Ref<GameObject> targetChase;
    float maxSpeed = 80;            // km/h
    float acceleration = 6;         // units per second per second
    float steerSpeed = 120;         // degrees per second
    float nextWaypointDistance = 4; // how close counts as reaching a waypoint, on the ground plane

    static void Describe(Schema<AICarController>& s);

    // Current speed in km/h.
    [[nodiscard]] float speed() const { return speed_ * 3.6f; }

    void FixedUpdate() override;

private:
    // The point to drive to; false when there is none (no route, an empty route, no target).
    bool Destination(Vector3& point);
    void Drive(Vector3 point, float dt);

    float speed_ = 0; // units per second
};

template <> struct FieldCodec<AINavigationMode> : detail::CopiedAsIs<AINavigationMode> {
    static void Read(const Json& v, AINavigationMode& out, LoadContext& ctx);
    static Json Write(AINavigationMode v, const WriteContext& ctx);
};

} // namespace engine
