#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Vector2.h"

namespace th {

// Sets the scale factor of the canvas on its object, so a panel made for one resolution fits others.
// ScaleWithScreenSize blends the width and height ratios to the reference resolution on a log2
// scale: matchWidthOrHeight 0 follows the width, 1 the height, 0.5 the geometric mean of the two.
class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;  // ConstantPixelSize
    Vector2 referenceResolution{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;
    float referencePixelsPerUnit = 100.0f;

    // The canvas scale factor for a screen (or camera viewport) of this many pixels.
    float ComputeScaleFactor(Vector2 screenSize) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool receivesUpdates() const override { return false; }
};

}  // namespace th
