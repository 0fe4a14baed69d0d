/*
 * Holds a four-channel float colour with its blending, arithmetic and 8-bit conversions. The
 * operators treat alpha like the other channels and do not clamp, so a sum can leave 0..1 until
 * ToByte limits it.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/math/Mathf.h"

namespace th {

// Linear RGBA, components 0..1.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.921568632f, 0.0156862754f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    // Limiting t keeps the result between x and y; LerpUnclamped extrapolates outside 0..1.
    static Color Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }
    static Color LerpUnclamped(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    // "#RRGGBB" or "#RRGGBBAA" (the '#' optional); nothing on malformed text.
    static std::optional<Color> FromHex(std::string_view hex);
    // 8-bit channels, rounded.
    static uint8_t ToByte(float v) {
        // Clamping before the cast keeps the value within a byte: 1.5 becomes 255 and -0.2 becomes
        // 0, where a bare cast could wrap.
        return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(v) * 255.0f));
    }
    static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
};

inline constexpr Color operator*(Color x, Color y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
inline constexpr Color operator*(Color x, float s) {
    return {x.r * s, x.g * s, x.b * s, x.a * s};
}
inline constexpr Color operator+(Color x, Color y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
inline constexpr Color operator-(Color x, Color y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
inline bool operator==(Color x, Color y) {
    // Equality is a squared distance over all four channels, which absorbs float rounding. One
    // byte step is about 0.0039 in a channel, far above the tolerance, so colours made from
    // different bytes stay unequal.
    Color d = x - y;
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 9.99999944e-11f;
}
inline bool operator!=(Color x, Color y) {
    return !(x == y);
}

}  // namespace th
