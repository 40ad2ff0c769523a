#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/OpBinding.h"

#include <vector>

namespace engine {

template <class T> class Schema;

// The walking-character package's health: damage lowers it to 0 at the least, and reaching 0
// raises onDeath once (the bindings are scene data, for example a director's death or kill
// counter). A dead character takes no more damage.
class Health : public Component {
public:
    static void Describe(Schema<Health>& s);

    float health = 100.0f;
    std::vector<OpBinding> onDeath;

    // Negative, NaN and infinite damage are refused with a warning.
    void TakeDamage(float amount);
    void Kill();
    [[nodiscard]] bool dead() const { return dead_; }

private:
    void Die();
    bool dead_ = false;
};

} // namespace engine
