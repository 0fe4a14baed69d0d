#pragma once

#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"

namespace th {

// A box in the object's local space: `center` offset and full `size`, both scaled by the transform.
// Edits to either reach the physics world at its next synchronization, like transform moves.
class BoxCollider : public Collider {
public:
    Vector3 center;
    Vector3 size = Vector3::one();

    BoxCollider() = default;
    BoxCollider(const BoxCollider& other) = default;

protected:
    LocalBox localBox() const override { return {center, size}; }
};

}  // namespace th
