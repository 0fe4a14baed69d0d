#pragma once

#include "platform/math/Ray.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace th {

class Camera;
class RectTransform;

// Conversions between screen pixels and UI rectangles. `camera` is the canvas's event camera: null
// for an overlay canvas, whose world space is screen pixels.
class RectTransformUtility {
public:
    // The ray through a screen point: the camera's, or for no camera a ray along +z from z = -100.
    static Ray ScreenPointToRay(const Camera* camera, Vector2 screenPoint);
    // Where the ray through the screen point meets the rectangle's plane; false when it misses it.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector3& worldPoint);
    // The same point in the rectangle's local space (its pivot is the origin).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                             const Camera* camera = nullptr);
    // Screen pixels of a world point (for no camera, its x and y).
    static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 worldPoint);
};

}  // namespace th
