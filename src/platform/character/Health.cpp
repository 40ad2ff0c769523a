/*
 * Damage and Kill both end in Die, which raises the onDeath bindings; dead_ keeps that to one time
 * per component.
 */
#include "platform/character/Health.h"

#include "platform/core/Log.h"
#include "platform/core/Schema.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

void Health::Describe(Schema<Health>& s) {
    s.Field("health", &Health::health);
    s.Field("onDeath", &Health::onDeath);
    s.Op("TakeDamage", &Health::TakeDamage);
    s.Op("Kill", &Health::Kill);
}

void Health::TakeDamage(float amount) {
    if (!std::isfinite(amount) || amount < 0) {
        Debug::LogWarning(gameObject().Path() + ": damage " + std::to_string(amount) +
                          " is not a finite amount, 0 or more");
        return;
    }
    if (dead_)
        return;
    health = std::max(0.0f, health - amount);
    // The exact comparison works because max returns 0 itself: 30 health less 50 damage gives 0,
    // not -20.
    if (health == 0.0f)
        Die();
}

void Health::Kill() {
    if (dead_)
        return;
    health = 0.0f;
    Die();
}

void Health::Die() {
    // Set before the bindings run, so a binding that damages or kills this character again returns
    // early.
    dead_ = true;
    CallBindings(*this, "onDeath", onDeath);
}

} // namespace engine
