#pragma once

#include "platform/math/Vector2.h"
#include "platform/ui/LayoutGroup.h"

namespace th {

// Children in cells of cellSize, `spacing` apart, filled from startCorner along startAxis. The
// number of columns (or rows) is fixed by the constraint or, when Flexible, as many as fit.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    int constraintCountOrOne() const { return constraintCount > 0 ? constraintCount : 1; }
};

}  // namespace th
