#pragma once

#include "platform/core/GameObject.h"

namespace engine {

template <class T> class Schema;

// Follows the active player vehicle after everything else has moved: `distance` behind it,
// `height` above it, looking down at `pitch` degrees. With no player vehicle it stays put.
class ChaseCamera : public Component {
public:
    static void Describe(Schema<ChaseCamera>& s);

    float distance = 6.0f;
    float height = 2.0f;
    float pitch = 10.0f;

    void LateUpdate() override;
};

} // namespace engine
