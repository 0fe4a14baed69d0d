#pragma once

#include "level/furniture/BaseFurnitureAnnimation.h"

namespace th {

// The animation of a cube piece. Cube pieces are a family of their own in scene files; this one
// does nothing per frame and behaves exactly as `BaseFurnitureAnnimation`.
class CubeAnimation : public BaseFurnitureAnnimation {
public:
    CubeAnimation() = default;
    CubeAnimation(const CubeAnimation&) = default;
    // Out of line, so that the registration beside it is linked wherever the class is named.
    ~CubeAnimation() override;
};

}  // namespace th
