/*
 * Provides a two-component float vector with its arithmetic, measuring, blending and limiting
 * helpers. Values are passed and returned by copy; apart from Normalize, the compound operators
 * and writable indexing, nothing changes its operand. Lengths near zero are handled apart wherever
 * a direction would need a division by them.
 */
#pragma once

#include <cmath>

#include "platform/math/Mathf.h"

namespace th {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }

    // No range check: 0 selects x and any other index selects y.
    float& operator[](int i) { return i == 0 ? x : y; }
    float operator[](int i) const { return i == 0 ? x : y; }

    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector2 normalized() const {
        float m = magnitude();
        // Vectors of length 1e-5 or less become zero instead of being divided by a tiny length, so
        // callers can get a result that is not of unit length.
        return m > 1e-5f ? Vector2(x / m, y / m) : zero();
    }
    void Normalize() { *this = normalized(); }

    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return Vector2(a.x - b.x, a.y - b.y).magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    // t is free to leave 0..1, which extrapolates beyond a or b.
    static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // fmin returns the other operand when one is NaN, so a NaN component is dropped rather than
    // passed on.
    static Vector2 Min(Vector2 a, Vector2 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y)}; }
    static Vector2 Max(Vector2 a, Vector2 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y)}; }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
        Vector2 d(target.x - current.x, target.y - current.y);
        float m = d.magnitude();
        // Returning the target itself makes arrival exact and prevents overshoot. The zero test
        // still matters for a negative maxDelta, where the first test fails and the division below
        // would be by 0.
        if (m <= maxDelta || m == 0.0f) return target;
        return {current.x + d.x / m * maxDelta, current.y + d.y / m * maxDelta};
    }
    static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
        float sq = v.sqrMagnitude();
        // Comparing squares spares the square root for vectors already short enough. For (3, 4)
        // limited to 2, 25 exceeds 4 and the result is (1.2, 1.6).
        if (sq <= maxLength * maxLength) return v;
        float m = std::sqrt(sq);
        return {v.x / m * maxLength, v.y / m * maxLength};
    }
};

inline constexpr Vector2 operator+(Vector2 a, Vector2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline constexpr Vector2 operator-(Vector2 a, Vector2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline constexpr Vector2 operator-(Vector2 a) {
    return {-a.x, -a.y};
}
inline constexpr Vector2 operator*(Vector2 a, float s) {
    return {a.x * s, a.y * s};
}
inline constexpr Vector2 operator*(float s, Vector2 a) {
    return {a.x * s, a.y * s};
}
// There is no check for s being 0; the components then become infinite or NaN.
inline constexpr Vector2 operator/(Vector2 a, float s) {
    return {a.x / s, a.y / s};
}
inline Vector2& operator+=(Vector2& a, Vector2 b) {
    return a = a + b;
}
inline Vector2& operator-=(Vector2& a, Vector2 b) {
    return a = a - b;
}
inline Vector2& operator*=(Vector2& a, float s) {
    return a = a * s;
}
inline Vector2& operator/=(Vector2& a, float s) {
    return a = a / s;
}
// Engine equality: squared distance below 1e-10.
inline bool operator==(Vector2 a, Vector2 b) {
    // The tolerance hides rounding, but makes equality non-transitive: a chain of near neighbours
    // can have unequal ends.
    return (a - b).sqrMagnitude() < 9.99999944e-11f;
}
inline bool operator!=(Vector2 a, Vector2 b) {
    return !(a == b);
}

}  // namespace th
