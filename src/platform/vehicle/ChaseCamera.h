#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/LastResult.h"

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

private:
    // Where the camera sits from the car, and how it looks, for the car's heading.
    struct Heading {
        Quaternion car;
        float distance, pitch;
    };
    struct Pose {
        Vector3 behind;
        Quaternion rotation;
    };
    LastResult<Heading, Pose> pose_;
};

} // namespace engine
