/*
 * Provides small float value types for vectors, rotations, colours and rays, with scalar helpers
 * beside them; none shares state. Simple arithmetic is inline, while the longer quaternion
 * conversions live in Math.cpp. Rotations apply as q * v and compose right to left, and both the
 * rotation and Inverse presume unit quaternions without checking. Interpolation clamps t to 0..1,
 * so it does not extrapolate.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    // Exact, with no tolerance: values that differ only by rounding are unequal, and a NaN
    // component makes a vector unequal to itself.
    constexpr bool operator==(const Vector3&) const = default;

    [[nodiscard]] float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // Saves the square root when comparing lengths, but the limit must be squared too: 9 for a
    // length of 3.
    [[nodiscard]] constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    [[nodiscard]] Vector3 normalized() const {
        float m = magnitude();
        // A vector too short to have a direction gives zero instead of dividing by almost nothing;
        // LookRotation tests for that zero. {3, 0, 4} has length 5 and gives {0.6, 0, 0.8}.
        return m > 1e-12f ? *this / m : zero();
    }
    [[nodiscard]] static constexpr float Dot(Vector3 a, Vector3 b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    // Order matters: Cross(up, forward) is right, and swapping the arguments negates it. Parallel
    // vectors give zero.
    [[nodiscard]] static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    [[nodiscard]] static constexpr Vector3 Scale(Vector3 a, Vector3 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    [[nodiscard]] static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    [[nodiscard]] static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return a + (b - a) * t;
    }
};

// A free function, so that the number may stand on the left.
constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

struct Quaternion {
    // w starts at 1, so a default quaternion is the identity rotation.
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    // Compares components, not rotations: q and -q turn alike yet are unequal here, while Angle
    // between them is about 0.
    constexpr bool operator==(const Quaternion&) const = default;

    // Rotation by z, then x, then y degrees (the engine convention for Euler angles).
    [[nodiscard]] static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    [[nodiscard]] static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    [[nodiscard]] static Quaternion AngleAxis(float deg, Vector3 axis);
    [[nodiscard]] static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    // For unit quaternions this is the cosine of half the angle between them, up to sign.
    [[nodiscard]] static float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    [[nodiscard]] static float Angle(Quaternion a, Quaternion b);
    // Spherical interpolation, t clamped to 0..1, along the shorter arc.
    [[nodiscard]] static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    // The conjugate, which is the inverse only at unit length.
    [[nodiscard]] static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    // Inline: each composed world pose ends with it.
    [[nodiscard]] Quaternion normalized() const {
        float m = std::sqrt(x * x + y * y + z * z + w * w);
        // A length near zero describes no rotation, so the identity replaces a division by it.
        if (m < 1e-12f)
            return identity();
        return {x / m, y / m, z / m, w / m};
    }
    [[nodiscard]] Vector3 eulerAngles() const;

    // Inline: the physics step composes and rotates many times per object.
    constexpr Quaternion operator*(Quaternion b) const {
        // (a * b) * v equals a * (b * v). The product is not normalised, so rounding drift builds
        // up over a long chain.
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y - x * b.z + y * b.w + z * b.x,
                w * b.z + x * b.y - y * b.x + z * b.w, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    constexpr Vector3 operator*(Vector3 v) const {
        Vector3 u{x, y, z};
        // Rotates with two cross products and no matrix. For 90 degrees about up and v = forward,
        // t is {1.4142, 0, 0}; t * w adds {1, 0, 0} and the last product {0, 0, -1}, which gives
        // right.
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
};

struct Color {
    // Alpha starts at 1, so a default colour is opaque black. Channels are not clamped.
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    [[nodiscard]] static constexpr Color Lerp(Color a, Color b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        // Alpha blends like the other channels: white to clear at 0.5 gives 0.5 in all four.
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                a.a + (b.a - a.a) * t};
    }
};

// A half-line: casts and a camera's screen point.
struct Ray {
    Ray() = default;
    // The direction is normalised.
    Ray(Vector3 origin_, Vector3 direction_)
        : origin(origin_), direction(direction_.normalized()) {}

    Vector3 origin;
    // Only the constructor normalises; a direction assigned later is kept as given.
    Vector3 direction = Vector3::forward();

    // With a unit direction, distance is a true length; a negative one lies behind the origin.
    [[nodiscard]] Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
[[nodiscard]] inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
[[nodiscard]] inline float Clamp(float v, float lo, float hi) {
    // lo must not exceed hi: std::clamp is undefined otherwise.
    return std::clamp(v, lo, hi);
}
[[nodiscard]] inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
[[nodiscard]] inline float MoveTowards(float cur, float target, float maxDelta) {
    // Landing on the target exactly prevents overshoot: from 2 towards 10 by 3 gives 5, 8, then
    // 10. A negative maxDelta moves away from the target.
    if (std::abs(target - cur) <= maxDelta)
        return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}
} // namespace Mathf

} // namespace engine
