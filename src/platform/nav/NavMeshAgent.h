#pragma once

#include "platform/core/Schema.h"

namespace engine {

// A navigation agent: the destination asked for is recorded, and the agent moves its object
// toward it in a straight line at its speed in the physics step (there is no mesh to route over).
class NavMeshAgent : public Component {
public:
    float speed = 3.5f;
    float stoppingDistance = 0.0f;

    // Returns false, changing nothing, for a point that is not finite.
    bool SetDestination(Vector3 target);
    [[nodiscard]] Vector3 destination() const { return destination_; }
    [[nodiscard]] bool hasPath() const { return hasPath_; }
    [[nodiscard]] float remainingDistance() const;

    void FixedUpdate() override;

    static void Describe(Schema<NavMeshAgent>& s);

private:
    Vector3 destination_;
    bool hasPath_ = false;
};

} // namespace engine
