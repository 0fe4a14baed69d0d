#include "platform/render/RenderSettings.h"

namespace th {

// Cool blue-lavender fill and a warm bounce, tuned with the warm key from the upper left.
Color RenderSettings::ambientSkyColor{0.56f, 0.60f, 0.72f, 1.0f};
Color RenderSettings::ambientGroundColor{0.50f, 0.44f, 0.40f, 1.0f};
Color RenderSettings::defaultLightColor{1.0f, 0.93f, 0.82f, 1.0f};
Vector3 RenderSettings::defaultLightDirection{0.55f, -0.75f, 0.4f};
float RenderSettings::contactShadowStrength = 0.38f;

void RenderSettings::Reset() {
    ambientSkyColor = {0.56f, 0.60f, 0.72f, 1.0f};
    ambientGroundColor = {0.50f, 0.44f, 0.40f, 1.0f};
    defaultLightColor = {1.0f, 0.93f, 0.82f, 1.0f};
    defaultLightDirection = {0.55f, -0.75f, 0.4f};
    contactShadowStrength = 0.38f;
}

}  // namespace th
