#pragma once

#include "platform/math/Bounds.h"
#include "platform/math/Matrix4x4.h"

namespace th {

// Small geometry helpers shared by the renderers.
class RenderMath {
public:
    // The world box around a local box moved by a matrix.
    static Bounds TransformBounds(const Matrix4x4& m, const Bounds& local);
};

}  // namespace th
