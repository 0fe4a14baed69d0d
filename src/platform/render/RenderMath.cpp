/*
 * Moves a box by a matrix and returns the axis-aligned box that encloses the result.
 */
#include "platform/render/RenderMath.h"

#include <cmath>

namespace th {

Bounds RenderMath::TransformBounds(const Matrix4x4& m, const Bounds& local) {
    Vector3 c = m.MultiplyPoint3x4(local.center);
    Vector3 e;
    for (int row = 0; row < 3; ++row) {
        // Absolute values stop rotated axes from cancelling: a quarter turn about z makes extents
        // (2, 1, 1) into (1, 2, 1).
        e[row] = std::fabs(m(row, 0)) * local.extents.x + std::fabs(m(row, 1)) * local.extents.y +
                 std::fabs(m(row, 2)) * local.extents.z;
    }
    Bounds b;
    b.center = c;
    b.extents = e;
    return b;
}

}  // namespace th
