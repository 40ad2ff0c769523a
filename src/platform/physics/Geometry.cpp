/*
 * Answers the two geometric questions of the physics world: whether two shapes overlap, and where
 * a ray enters one. Overlap and RayEnter choose a routine by shape kind. All of them work on
 * world-space shapes and rely on unit box axes; the ray routines also need a unit direction, which
 * PhysicsWorld::Raycast provides by normalizing.
 */
#include "platform/physics/Geometry.h"

#include <cmath>
#include <limits>

namespace engine::physics {

namespace {

float Component(Vector3 v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

// Half the box's extent along a unit axis.
float Reach(const WorldShape& box, Vector3 axis) {
    float r = 0;
    for (int i = 0; i < 3; ++i)
        r += Component(box.half, i) * std::abs(Vector3::Dot(box.axis[i], axis));
    return r;
}

// Separating axis test: the boxes are apart if their projections are disjoint on one of up to 15
// axes, three faces of each box and nine edge crosses. The >= makes touching count as apart: unit
// half extents with centers 2 apart along x give 2 >= 1 + 1.
bool BoxBox(const WorldShape& a, const WorldShape& b) {
    Vector3 d = b.center - a.center;
    auto separates = [&](Vector3 axis) {
        float len = axis.magnitude();
        if (len < 1e-6f)
            return false; // parallel edges: covered by the face axes
        axis = axis / len;
        return std::abs(Vector3::Dot(d, axis)) >= Reach(a, axis) + Reach(b, axis);
    };
    // Boxes turned alike share their face axes, and every edge cross is one of those.
    const bool alike = a.axis[0] == b.axis[0] && a.axis[1] == b.axis[1] && a.axis[2] == b.axis[2];
    for (int i = 0; i < 3; ++i)
        if (separates(a.axis[i]) || (!alike && separates(b.axis[i])))
            return false;
    if (alike)
        return true;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separates(Vector3::Cross(a.axis[i], b.axis[j])))
                return false;
    return true;
}

Vector3 ClosestPointInBox(const WorldShape& box, Vector3 p) {
    Vector3 d = p - box.center;
    Vector3 q = box.center;
    for (int i = 0; i < 3; ++i) {
        float h = Component(box.half, i);
        // Clamping in the box's own axes pulls an outside point to the surface: with h = 1, an
        // offset of 3 becomes 1. A point inside comes back as itself, up to rounding.
        q += box.axis[i] * std::clamp(Vector3::Dot(d, box.axis[i]), -h, h);
    }
    return q;
}

bool SphereBox(const WorldShape& sphere, const WorldShape& box) {
    Vector3 q = ClosestPointInBox(box, sphere.center);
    return (q - sphere.center).sqrMagnitude() < sphere.radius * sphere.radius;
}

std::optional<RayEntry> RayBox(const WorldShape& box, Vector3 origin, Vector3 dir,
                               float maxDistance) {
    Vector3 rel = origin - box.center;
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    Vector3 normal;
    for (int i = 0; i < 3; ++i) {
        float o = Vector3::Dot(rel, box.axis[i]);
        float d = Vector3::Dot(dir, box.axis[i]);
        float h = Component(box.half, i);
        // The ray runs parallel to this pair of faces, so dividing by d would be meaningless. It
        // misses if it starts outside them; otherwise the pair sets no limit.
        if (std::abs(d) < 1e-12f) {
            if (o < -h || o > h)
                return std::nullopt;
            continue;
        }
        float t1 = (-h - o) / d, t2 = (h - o) / d;
        if (t1 > t2)
            std::swap(t1, t2);
        // The last entry over the three axes is where the ray gets inside, and its face gives the
        // normal, turned against the ray. With h = 1, o = -3 and d = 1, t1 is 2, t2 is 4 and the
        // normal is -axis.
        if (t1 > enter) {
            enter = t1;
            normal = d > 0 ? -box.axis[i] : box.axis[i];
        }
        exit = std::min(exit, t2);
    }
    // A negative entry means the ray starts inside or the box lies behind it.
    if (enter > exit || enter < 0 || enter > maxDistance)
        return std::nullopt;
    return RayEntry{enter, normal};
}

std::optional<RayEntry> RaySphere(const WorldShape& s, Vector3 origin, Vector3 dir,
                                  float maxDistance) {
    Vector3 m = origin - s.center;
    float b = Vector3::Dot(m, dir);
    float c = m.sqrMagnitude() - s.radius * s.radius;
    if (c < 0 || (c == 0 && b >= 0))
        return std::nullopt; // starts inside, or on the surface heading out
    // Solves t² + 2bt + c = 0 for the nearer root. Starting 3 before the center of a sphere of
    // radius 1, b = -3 and c = 8, so disc = 1 and t = 2.
    float disc = b * b - c;
    if (disc < 0)
        return std::nullopt;
    float t = std::max(0.0f, -b - std::sqrt(disc));
    if (b > 0 || t > maxDistance)
        return std::nullopt;
    Vector3 point = origin + dir * t;
    return RayEntry{t, (point - s.center).normalized()};
}

} // namespace

Aabb WorldShape::Bounds() const {
    Vector3 e;
    if (kind == Kind::Sphere) {
        e = {radius, radius, radius};
    } else {
        for (int i = 0; i < 3; ++i)
            e += Abs(axis[i] * Component(half, i));
    }
    return {center - e, center + e};
}

bool Overlap(const WorldShape& a, const WorldShape& b) {
    using K = WorldShape::Kind;
    if (a.kind == K::Sphere && b.kind == K::Sphere) {
        float r = a.radius + b.radius;
        return (a.center - b.center).sqrMagnitude() < r * r;
    }
    if (a.kind == K::Sphere)
        return SphereBox(a, b);
    if (b.kind == K::Sphere)
        return SphereBox(b, a);
    return BoxBox(a, b);
}

std::optional<RayEntry> RayEnter(const WorldShape& shape, Vector3 origin, Vector3 direction,
                                 float maxDistance) {
    return shape.kind == WorldShape::Kind::Sphere ? RaySphere(shape, origin, direction, maxDistance)
                                                  : RayBox(shape, origin, direction, maxDistance);
}

} // namespace engine::physics
