/*
 * Turns a screen size into the number of pixels per canvas unit, and has the canvas on the same
 * object refresh its rectangle when the scaler is switched on or off.
 */
#include "platform/ui/CanvasScaler.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace th {

float CanvasScaler::ComputeScaleFactor(Vector2 screenSize) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    // An empty size would cause a division by zero or the log2 of zero, so the scale falls back to
    // 1.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenSize.x <= 0.0f ||
        screenSize.y <= 0.0f)
        return 1.0f;
    float ratioX = screenSize.x / referenceResolution.x;
    float ratioY = screenSize.y / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            float logWidth = std::log2(ratioX);
            float logHeight = std::log2(ratioY);
            // With ratios 2 and 0.5 and a match of 0.5, the logs 1 and -1 blend to 0, giving scale
            // 1; a plain average would give 1.25.
            return std::exp2(Mathf::Lerp(logWidth, logHeight, matchWidthOrHeight));
        }
        case ScreenMatchMode::Expand:
            return Mathf::Min(ratioX, ratioY);
        case ScreenMatchMode::Shrink:
            return Mathf::Max(ratioX, ratioY);
    }
    return 1.0f;
}

void CanvasScaler::OnEnable() {
    if (Canvas* canvas = GetComponent<Canvas>(); canvas && canvas->isActiveAndEnabled())
        canvas->UpdateCanvasRect();
}

void CanvasScaler::OnDisable() {
    // Without a scaler the canvas goes back to one pixel per unit.
    if (Canvas* canvas = GetComponent<Canvas>()) {
        canvas->scaleFactor = 1.0f;
        canvas->referencePixelsPerUnit = 100.0f;
        if (canvas->isActiveAndEnabled()) canvas->UpdateCanvasRect();
    }
}

}  // namespace th
