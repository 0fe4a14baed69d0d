#pragma once

#include <optional>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace th {

struct Bounds;
class Camera;
class GameObject;

// Where things show on the screen, in pixels from the lower left: what a finger aims at.
class ScreenPoint {
public:
    // A UI element (the centre of its rectangle, through its canvas's event camera) or a room object
    // (its position through `camera`). Empty when there is nothing to aim at.
    static std::optional<Vector2> Of(const GameObject* go, const Camera* camera);
    static Vector2 OfWorld(Vector3 world, const Camera* camera);
    // The screen rectangle a box of the world covers: its lower left and upper right corners.
    static void RectOf(const Bounds& box, const Camera* camera, Vector2& lowerLeft, Vector2& upperRight);
    // Inside the screen by at least `margin` pixels.
    static bool OnScreen(Vector2 at, float margin);
};

}  // namespace th
