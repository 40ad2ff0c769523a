/*
 * Places the camera afresh from the active player car in every late update, with no smoothing and
 * no state kept between frames.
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
    // Only the yaw is taken, so the car's own pitch and roll never tilt the camera or swing its
    // offset.
    const float yaw = target.eulerAngles().y;
    Transform& t = transform();
    t.SetPosition(target.position() + Quaternion::Euler(0, yaw, 0) * Vector3{0, 0, -distance} +
                  Vector3::up() * height);
    t.SetRotation(Quaternion::Euler(pitch, yaw, 0));
}

} // namespace engine
