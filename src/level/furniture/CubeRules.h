#pragma once

#include "level/furniture/BaseFurnitureRules.h"

namespace th {

// The placing rules of a cube piece. Cube pieces are a family of their own in scene files; this one
// does nothing per frame and behaves exactly as `BaseFurnitureRules`.
class CubeRules : public BaseFurnitureRules {
public:
    CubeRules() = default;
    CubeRules(const CubeRules&) = default;
    // Out of line, so that the registration beside it is linked wherever the class is named.
    ~CubeRules() override;
};

}  // namespace th
