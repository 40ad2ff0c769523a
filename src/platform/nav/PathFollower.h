#pragma once

#include "platform/core/Schema.h"

namespace engine {

// Drives its object along authored waypoints at a steady speed in the physics step, after the
// components' own physics-step handlers. Each enable starts at the waypoint nearest the object
// and follows the rest of the path in order; the last waypoint is the destination.
class PathFollower : public Component {
public:
    Array<Ref<GameObject>> path;
    float speed = 8.0f;     // world units per scaled second
    bool turnToPath = true; // face the way it drives

    [[nodiscard]] int currentWaypoint() const { return next_; }
    [[nodiscard]] bool finished() const { return next_ >= path.Length(); }

    void OnEnable() override;
    void FixedUpdate() override;

    static void Describe(Schema<PathFollower>& s);

private:
    int next_ = 0;
};

} // namespace engine
