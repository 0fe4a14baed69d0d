#pragma once

#include <optional>

#include "platform/math/Vector2.h"

namespace th {

class Camera;
class Collider;

// Where a finger presses to pick a piece, as the level does it: a screen point whose pick ray (the
// layer of pieces) meets the piece's own collider before any other piece's.
class PieceTap {
public:
    // The point nearest the middle of the collider's picture, on a `grid` x `grid` net over it; empty
    // when every point of the net picks something else or lies off the screen.
    static std::optional<Vector2> On(const Collider& collider, const Camera& camera, int grid = 7);
};

}  // namespace th
