#pragma once

#include "platform/core/GameObject.h"

namespace engine {

template <class T> class Schema;

// A view into the scene from its object's position and rotation over the whole Screen. Screen
// points are in pixels from the bottom-left corner; z is the distance in front of the camera.
class Camera : public Component {
public:
    static void Describe(Schema<Camera>& s);

    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f; // half the view's height in world units

    // The first enabled camera on an active object tagged "MainCamera"; empty when there is none,
    // so using it throws.
    [[nodiscard]] static Ref<Camera> main();

    [[nodiscard]] float aspect() const;
    // The ray from the near plane through a screen point, into the scene.
    [[nodiscard]] Ray ScreenPointToRay(Vector3 screenPoint) const;
    [[nodiscard]] Vector3 WorldToScreenPoint(Vector3 world) const;
};

} // namespace engine
