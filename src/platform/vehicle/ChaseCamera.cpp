/*
 * Places the camera behind and above the active player car, using the car's yaw alone so that its
 * pitch and roll do not tilt the view.
 */
#include "platform/vehicle/ChaseCamera.h"

#include "platform/core/Schema.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/PlayerVehicle.h"

namespace engine {

void ChaseCamera::Describe(Schema<ChaseCamera>& s) {
    s.Field("distance", &ChaseCamera::distance);
    s.Field("height", &ChaseCamera::height);
    s.Field("pitch", &ChaseCamera::pitch);
}

void ChaseCamera::LateUpdate() {
    CarController* car = PlayerVehicle::Get().get();
    if (!car)
        return;
    const Transform& target = car->transform();
    // The lambda may read only what the key holds. Position and height are added outside it, so
    // they can change without a new pose.
    const Pose& pose = pose_.Get({target.rotation(), distance, pitch}, [&] {
        const float yaw = target.eulerAngles().y;
        return Pose{Quaternion::Euler(0, yaw, 0) * Vector3{0, 0, -distance},
                    Quaternion::Euler(pitch, yaw, 0)};
    });
    Transform& t = transform();
    t.SetPosition(target.position() + pose.behind + Vector3::up() * height);
    t.SetRotation(pose.rotation);
}

} // namespace engine
