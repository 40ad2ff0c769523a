/*
 * Each LateUpdate lets the optional rule choose the target, then places the camera over it and
 * turns it to look down.
 */
#include "platform/minimap/Minimap.h"

#include "platform/core/Schema.h"
#include "platform/render/Camera.h"

namespace engine {

void Minimap::Describe(Schema<Minimap>& s) {
    s.Field("target", &Minimap::target);
    s.Field("camera", &Minimap::camera);
    s.Field("height", &Minimap::height);
    s.Field("rotateWithTarget", &Minimap::rotateWithTarget);
}

void Minimap::LateUpdate() {
    if (targetRule_)
        targetRule_(*this);
    // Read only after the rule has run, since it may replace the target or the camera.
    GameObject* followed = target.get();
    Camera* cam = camera.get();
    if (!followed || !cam)
        return;
    const Transform& t = followed->transform();
    Transform& view = cam->transform();
    view.SetPosition(t.position() + Vector3::up() * height);
    view.SetRotation(look_.Get({t.rotation(), rotateWithTarget ? 1.0f : 0.0f}, [&] {
        // Only the target's yaw is used, leaving the pitch at 90 degrees.
        const float yaw = rotateWithTarget ? t.eulerAngles().y : 0.0f;
        return Quaternion::Euler(90.0f, yaw, 0.0f);
    }));
}

} // namespace engine
