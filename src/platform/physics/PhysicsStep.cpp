/*
 * Forwards the public calls to PhysicsWorld; Reset also restores queriesHitTriggers, which lives
 * outside the world's own state.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/time/Time.h"

namespace engine::Physics {

void StepContacts() {
    PhysicsWorld::Step(Time::fixedDeltaTime);
}

int ContactCount() {
    return PhysicsWorld::ContactCount();
}

void Reset() {
    PhysicsWorld::Reset();
    queriesHitTriggers = true;
}

} // namespace engine::Physics
