#pragma once

#include <vector>

#include "platform/math/Color.h"

namespace th {

struct GradientColorKey {
    Color color = Color::white();
    float time = 0.0f;  // 0..1
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;  // 0..1
};

// A colour ramp over 0..1 with separate colour and alpha keys, blended linearly between keys and
// held flat before the first and after the last. With no keys it is opaque white.
class Gradient {
public:
    Gradient() = default;
    // The common two-key ramp: `from` at 0 to `to` at 1, colour and alpha alike.
    Gradient(Color from, Color to);

    // Keys are kept sorted by time (times clamped to 0..1).
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }

    Color Evaluate(float time) const;

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace th
