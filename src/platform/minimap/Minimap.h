#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/LastResult.h"

#include <functional>

namespace engine {

template <class T> class Schema;
class Camera;

// The minimap package: its camera hovers `height` above `target` after everything else has
// moved, looking straight down, turned with the target when rotateWithTarget is set. A game may
// install a target rule that picks the target at the start of each of the minimap's updates;
// with no target or no camera the update stops there.
class Minimap : public Component {
public:
    using TargetRule = std::function<void(Minimap&)>;

    static void Describe(Schema<Minimap>& s);

    Ref<GameObject> target;
    Ref<Camera> camera;
    float height = 60.0f;
    bool rotateWithTarget = true;

    void LateUpdate() override;

    // Process-wide, part of the game's set-up like its type registration.
    static void SetTargetRule(TargetRule rule) { targetRule_ = std::move(rule); }

private:
    static inline TargetRule targetRule_;
    // The camera's rotation for the target's, and whether it turns with it (1) or not (0).
    struct Turn {
        Quaternion target;
        float turns;
    };
    LastResult<Turn, Quaternion> look_;
};

} // namespace engine
