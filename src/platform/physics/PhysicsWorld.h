#pragma once

#include "platform/physics/Physics.h"

#include <cstdint>
#include <optional>

namespace engine {

class Collider;
class Rigidbody;

// Engine side of the physics layer: the colliders and bodies taking part, their contacts, the
// step and the ray casts. Components reach it through Physics.h.
class PhysicsWorld {
public:
    // A collider starts taking part (enabled on an active object).
    static void Add(Collider& c);
    // A collider stops taking part: each partner still taking part gets its exit.
    static void Gone(Collider& c);
    // A collider disappears without any handler (world reset, refused scene).
    static void Forget(Collider& c);
    static void Add(Rigidbody& body);
    static void Forget(Rigidbody& body);

    static void Step(float dt);
    [[nodiscard]] static std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction,
                                                           float maxDistance, int layerMask);
    [[nodiscard]] static int ContactCount();
    static void Reset();

    // The collider's slot, or -1 while it takes no part.
    [[nodiscard]] static int SlotOf(const Collider& c);
    // How many shapes the collider has computed: while it stands, its shape is the same.
    [[nodiscard]] static std::uint64_t ShapesMade(const Collider& c);
    // Its shape is the one it had made when `made` shapes were made, and nothing that shapes it
    // changed since.
    [[nodiscard]] static bool ShapeKept(const Collider& c, std::uint64_t made);

private:
    static void Release(Collider& c);
};

} // namespace engine
