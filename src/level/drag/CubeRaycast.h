#pragma once

#include "level/drag/BaseFunitureRayCast.h"

namespace th {

// The drag component of a cube piece. Cube pieces are a family of their own in scene files; this one
// does nothing per frame and behaves exactly as `BaseFunitureRayCast`.
class CubeRaycast : public BaseFunitureRayCast {
public:
    CubeRaycast() = default;
    CubeRaycast(const CubeRaycast&) = default;
    // Out of line, so that the registration beside it is linked wherever the class is named.
    ~CubeRaycast() override;
};

}  // namespace th
