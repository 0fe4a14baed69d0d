#pragma once

#include "platform/core/Ptr.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"

namespace th {

class Transform;

// Where a ray met a collider: the point, the outward normal of the face entered and the distance from
// the ray's origin. The collider reads as null once it is destroyed.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Ptr<Collider> collider;

    Transform* transform() const { return collider ? collider->transform() : nullptr; }
};

}  // namespace th
