#pragma once

#include <cstdint>

#include "platform/math/Color.h"

namespace th {

// A colour in 8 bits a channel, a quarter of a Color's size: for colours kept by the thousand (mesh
// vertices). Colours written as "#RRGGBB" text come back exactly as Color::FromHex reads them.
struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
    // Each channel rounded to the nearest byte; explicit, as it loses precision.
    explicit Color32(Color c)
        : r(Color::ToByte(c.r)), g(Color::ToByte(c.g)), b(Color::ToByte(c.b)), a(Color::ToByte(c.a)) {}

    static constexpr Color32 white() { return {255, 255, 255, 255}; }

    operator Color() const { return Color::FromBytes(r, g, b, a); }
    friend constexpr bool operator==(Color32 x, Color32 y) = default;
};

}  // namespace th
