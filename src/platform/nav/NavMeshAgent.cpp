/*
 * Moves an object straight toward a stored destination, one fixed step at a time, until it is
 * within the stopping distance and the path is cleared.
 */
#include "platform/nav/NavMeshAgent.h"

#include "platform/time/Time.h"

#include <cmath>

namespace engine {

void NavMeshAgent::Describe(Schema<NavMeshAgent>& s) {
    s.Field("speed", &NavMeshAgent::speed);
    s.Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z))
        return false;
    destination_ = target;
    hasPath_ = true;
    return true;
}

float NavMeshAgent::remainingDistance() const {
    return hasPath_ ? (destination_ - transform().position()).magnitude() : 0.0f;
}

void NavMeshAgent::FixedUpdate() {
    if (!hasPath_)
        return;
    Transform& t = transform();
    const Vector3 to = destination_ - t.position();
    const float left = to.magnitude() - stoppingDistance;
    const float step = speed * Time::fixedDeltaTime;
    // With a step of 0.5, a stopping distance of 2 and the target 2.3 away, the agent moves the
    // last 0.3. Already inside the stopping distance, it stays put and only the path ends.
    if (left <= step) {
        if (left > 0)
            t.SetPosition(t.position() + to.normalized() * left);
        hasPath_ = false;
        return;
    }
    t.SetPosition(t.position() + to * (step / to.magnitude()));
}

} // namespace engine
