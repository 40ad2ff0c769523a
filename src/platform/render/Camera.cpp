/*
 * Maps screen pixels to world rays and world points back to pixels, and finds the main camera.
 * Both mappings pass through coordinates running from -1 to 1 across the Screen, scaled by the
 * same half extents, so a change to one must be mirrored in the other. Position, rotation and
 * screen size are read afresh on each call.
 */
#include "platform/render/Camera.h"

#include "platform/core/Schema.h"
#include "platform/core/internal/ObjectTable.h"
#include "platform/render/Screen.h"

#include <cmath>

namespace engine {

namespace {

// The view's half extents at one unit in front of a perspective camera.
float HalfHeightAtUnit(const Camera& cam) {
    return std::tan(cam.fieldOfView * 0.5f * Mathf::Deg2Rad);
}

} // namespace

void Camera::Describe(Schema<Camera>& s) {
    s.Field("fieldOfView", &Camera::fieldOfView);
    s.Field("nearClipPlane", &Camera::nearClipPlane);
    s.Field("farClipPlane", &Camera::farClipPlane);
    s.Field("orthographic", &Camera::orthographic);
    s.Field("orthographicSize", &Camera::orthographicSize);
}

Ref<Camera> Camera::main() {
    if (const auto* tagged = ObjectTable::TagList("MainCamera"))
        for (GameObject* go : *tagged)
            if (go->activeInHierarchy())
                for (Camera* cam : go->GetComponents<Camera>())
                    if (cam->isActiveAndEnabled())
                        return Ref<Camera>(cam);
    return {};
}

float Camera::aspect() const {
    // Cast before dividing, as integer division would turn 1920 / 1080 into 1.
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

Ray Camera::ScreenPointToRay(Vector3 screenPoint) const {
    // On a 1920-wide screen, x = 1440 gives 0.5; screenPoint.z is ignored.
    float nx = 2.0f * screenPoint.x / static_cast<float>(Screen::width()) - 1.0f;
    float ny = 2.0f * screenPoint.y / static_cast<float>(Screen::height()) - 1.0f;
    const Transform& t = transform();
    Quaternion rot = t.rotation();
    if (orthographic) {
        // Orthographic rays are parallel, so the pixel shifts the origin and not the direction.
        Vector3 local{nx * orthographicSize * aspect(), ny * orthographicSize, nearClipPlane};
        return Ray(t.position() + rot * local, rot * Vector3::forward());
    }
    float h = HalfHeightAtUnit(*this);
    Vector3 local{nx * h * aspect(), ny * h, 1.0f};
    // With local.z at 1, scaling by nearClipPlane puts the origin exactly on the near plane.
    return Ray(t.position() + rot * (local * nearClipPlane), rot * local);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Transform& t = transform();
    Vector3 local = Quaternion::Inverse(t.rotation()) * (world - t.position());
    // Behind a perspective camera local.z is negative, which makes the extents negative and
    // mirrors the point.
    float halfH = orthographic ? orthographicSize : HalfHeightAtUnit(*this) * local.z;
    float halfW = halfH * aspect();
    // A zero extent, as at perspective depth 0, yields the screen centre instead of dividing by
    // zero.
    float nx = halfW == 0 ? 0 : local.x / halfW;
    float ny = halfH == 0 ? 0 : local.y / halfH;
    return {(nx + 1.0f) * 0.5f * static_cast<float>(Screen::width()),
            (ny + 1.0f) * 0.5f * static_cast<float>(Screen::height()), local.z};
}

} // namespace engine
