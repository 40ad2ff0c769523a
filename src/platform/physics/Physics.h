#pragma once

#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <limits>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Ref<Collider> collider; // empty until a cast hits

    // Through the collider; throw when it is empty or destroyed.
    [[nodiscard]] Transform& transform() const;
    [[nodiscard]] GameObject& gameObject() const;
    [[nodiscard]] Rigidbody* rigidbody() const;
};

namespace Physics {

inline constexpr int IgnoreRaycastLayer = 1 << 2;
// Every layer but layer 2 ("Ignore Raycast").
inline constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
inline constexpr int AllLayers = ~0;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

// Whether ray casts hit trigger colliders (they do unless a game turns it off).
inline bool queriesHitTriggers = true;

// The nearest collider that the ray enters within maxDistance, among enabled colliders on active
// objects whose layer is in layerMask. A collider the ray starts inside is ignored. Equal
// distances go to the older collider. A zero or non-finite direction hits nothing.
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
             int layerMask = DefaultRaycastLayers);
bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
             int layerMask = DefaultRaycastLayers);
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
             int layerMask = DefaultRaycastLayers);
bool Raycast(const Ray& ray, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers);

// One physics step: rigid bodies move by their velocity, then touching pairs are found and their
// enter, stay and exit handlers sent.
void StepContacts();
// Contacts currently touching (tools and tests).
[[nodiscard]] int ContactCount();
void Reset();

} // namespace Physics

} // namespace engine
