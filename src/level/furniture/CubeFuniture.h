#pragma once

#include "level/furniture/BaseFurniture.h"

namespace th {

// The root of a cube piece. Cube pieces are a family of their own in scene files; this one
// does nothing per frame and behaves exactly as `BaseFurniture`.
class CubeFuniture : public BaseFurniture {
public:
    CubeFuniture() = default;
    CubeFuniture(const CubeFuniture&) = default;
    // Out of line, so that the registration beside it is linked wherever the class is named.
    ~CubeFuniture() override;
};

}  // namespace th
