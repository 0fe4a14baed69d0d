/*
 * A ray whose constructor normalizes the given direction, so distances along it are true lengths.
 */
#pragma once

#include "platform/math/Vector3.h"

namespace th {

struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward();  // always unit length

    Ray() = default;
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
    // A negative distance gives a point behind the origin.
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace th
