#pragma once

namespace th {

// Where text sits in its rectangle, and where a layout group packs its children: rows from the top,
// columns from the left. Values count three to a row: alignment on x is value % 3, on y value / 3.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

}  // namespace th
