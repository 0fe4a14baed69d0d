#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace th {

// Scene-wide lighting of the flat-shaded look: a cool ambient fill from the sky, a warmer bounce
// from the ground, the key light used when the scene has no Light, and the contact-shadow strength.
class RenderSettings {
public:
    static Color ambientSkyColor;
    static Color ambientGroundColor;
    static Color defaultLightColor;
    static Vector3 defaultLightDirection;  // the direction the light travels, world space
    static float contactShadowStrength;    // 0 = none, 1 = black at the centre
    // Back to the defaults.
    static void Reset();
};

}  // namespace th
