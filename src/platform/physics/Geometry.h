#pragma once

#include "platform/core/Math.h"

#include <cmath>
#include <optional>

namespace engine::physics {

[[nodiscard]] inline bool IsFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

[[nodiscard]] inline Vector3 Abs(Vector3 v) {
    return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}

// An axis-aligned box in world space.
struct Aabb {
    Vector3 min;
    Vector3 max;

    // Faces that only touch do not overlap.
    [[nodiscard]] bool Overlaps(const Aabb& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y &&
               min.z < o.max.z && o.min.z < max.z;
    }
    [[nodiscard]] bool IsFinite() const { return physics::IsFinite(min) && physics::IsFinite(max); }
};

// A collider's volume in world space: an oriented box or a sphere.
struct WorldShape {
    enum class Kind { Box, Sphere };
    Kind kind = Kind::Box;
    Vector3 center;
    Vector3 axis[3] = {Vector3::right(), Vector3::up(), Vector3::forward()}; // box only, unit
    Vector3 half;                                                            // box only
    float radius = 0;                                                        // sphere only

    [[nodiscard]] Aabb Bounds() const;
    bool operator==(const WorldShape&) const = default;
};

// Strict overlap: shapes that only touch do not overlap.
[[nodiscard]] bool Overlap(const WorldShape& a, const WorldShape& b);

struct RayEntry {
    float distance;
    Vector3 normal;
};

// Where a ray from origin along the unit direction enters the shape within maxDistance; none when
// it misses or starts inside.
[[nodiscard]] std::optional<RayEntry> RayEnter(const WorldShape& shape, Vector3 origin,
                                               Vector3 direction, float maxDistance);

} // namespace engine::physics
