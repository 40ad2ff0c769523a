/*
 * Moves an object from waypoint to waypoint, spending a distance budget in each fixed step; next_
 * links the choice made on enable to the stepping.
 */
#include "platform/nav/PathFollower.h"

#include "platform/time/Time.h"

namespace engine {

void PathFollower::Describe(Schema<PathFollower>& s) {
    s.Field("path", &PathFollower::path);
    s.Field("speed", &PathFollower::speed);
    s.Field("turnToPath", &PathFollower::turnToPath);
}

void PathFollower::OnEnable() {
    next_ = 0;
    const Vector3 here = transform().position();
    float best = 0;
    for (int i = 0; i < path.Length(); ++i) {
        float d = (path[i]->transform().position() - here).sqrMagnitude();
        // The strict comparison keeps the earlier waypoint when two are equally near.
        if (i == 0 || d < best) {
            best = d;
            next_ = i;
        }
    }
}

void PathFollower::FixedUpdate() {
    Transform& t = transform();
    float budget = speed * Time::fixedDeltaTime;
    while (budget > 0 && !finished()) {
        const Vector3 target = path[next_]->transform().position();
        const Vector3 to = target - t.position();
        const float distance = to.magnitude();
        // On top of the waypoint there is no direction to face, so the rotation stays.
        if (turnToPath && distance > 0)
            t.SetRotation(Quaternion::LookRotation(to));
        if (distance > budget) {
            t.SetPosition(t.position() + to * (budget / distance));
            return;
        }
        t.SetPosition(target);
        // Unspent distance carries over: with a budget of 5 and a waypoint 2 away, 3 remain for
        // the next leg.
        budget -= distance;
        ++next_;
    }
}

} // namespace engine
