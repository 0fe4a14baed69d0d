#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace th {

// A remembered world pose: where a dragged piece goes back to.
struct HoldTrans {
    Vector3 position;
    Quaternion rotation;

    void SetTrans(Vector3 pos, Quaternion rot) {
        position = pos;
        rotation = rot;
    }
};

}  // namespace th
