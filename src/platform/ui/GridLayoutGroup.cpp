/*
 * Lays children out in equal cells in four passes: the two input passes report the room the grid
 * wants, then the horizontal layout pass sizes the children and the vertical one places them. A
 * flexible grid derives its row count from the rectangle's current width, so the width must be
 * settled before the vertical input is calculated. The layout passes recompute the columns and
 * rows from the final size instead of keeping those of the input passes.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <climits>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"

namespace th {

namespace {

// Rounds up so that a part-filled line still counts: 7 children at 3 per line give (7 + 2) / 3 = 3
// lines.
int CeilDiv(int count, int per) {
    return per > 0 ? (count + per - 1) / per : count;
}

}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    int count = static_cast<int>(rectChildren().size());
    int minColumns = 0, preferredColumns = 0;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCountOrOne();
    } else if (constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(count, constraintCountOrOne());
    } else {
        minColumns = 1;
        // Prefers a nearly square grid: 7 children have a root of about 2.65, so 3 columns, while
        // the minimum stays at one.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    float pad = static_cast<float>(padding.horizontal());
    // Every column brings a spacing and the last one is taken back: 3 columns of 100 with spacing
    // 10 make 330 - 10 = 320, plus padding.
    SetLayoutInputForAxis(pad + (cellSize.x + spacing.x) * static_cast<float>(minColumns) - spacing.x,
                          pad + (cellSize.x + spacing.x) * static_cast<float>(preferredColumns) - spacing.x,
                          -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int count = static_cast<int>(rectChildren().size());
    int minRows = 0;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = CeilDiv(count, constraintCountOrOne());
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = constraintCountOrOne();
    } else {
        const RectTransform* rt = rectTransform();
        float width = rt ? rt->rect().width : 0.0f;
        float step = cellSize.x + spacing.x;
        int columns = 1;
        if (step > 0.0f) {
            // Adding one spacing makes up for the last column needing none, and 0.001 absorbs
            // float error: width 320 without padding, cells of 100 and spacing 10 give
            // floor(330.001 / 110) = 3.
            float fit =
                std::floor((width - static_cast<float>(padding.horizontal()) + spacing.x + 0.001f) / step);
            columns = static_cast<int>(Mathf::Max(1.0f, fit));
        }
        minRows = CeilDiv(count, columns);
    }
    float space = static_cast<float>(padding.vertical()) +
                  (cellSize.y + spacing.y) * static_cast<float>(minRows) - spacing.y;
    SetLayoutInputForAxis(space, space, -1.0f, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    // The cells' sizes first; places come with the vertical pass, once both sizes are known.
    for (RectTransform* child : rectChildren()) {
        SetChildAlongAxis(child, 0, 0.0f, cellSize.x);
        SetChildAlongAxis(child, 1, 0.0f, cellSize.y);
    }
}

void GridLayoutGroup::SetLayoutVertical() {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const auto& children = rectChildren();
    int count = static_cast<int>(children.size());
    if (count == 0) return;
    Vector2 size = rt->rect().size();

    int cellsX = 1, cellsY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellsX = constraintCountOrOne();
        if (count > cellsX) cellsY = CeilDiv(count, cellsX);
    } else if (constraint == Constraint::FixedRowCount) {
        cellsY = constraintCountOrOne();
        if (count > cellsY) cellsX = CeilDiv(count, cellsY);
    } else {
        auto fit = [&](float available, float cell, float gap, float pad) {
            if (cell + gap <= 0.0f) return INT_MAX;
            return static_cast<int>(
                Mathf::Max(1.0f, std::floor((available - pad + gap + 0.001f) / (cell + gap))));
        };
        cellsX = fit(size.x, cellSize.x, spacing.x, static_cast<float>(padding.horizontal()));
        cellsY = fit(size.y, cellSize.y, spacing.y, static_cast<float>(padding.vertical()));
    }

    // The corner's number holds both directions: the remainder is 1 for right, the quotient 1 for
    // lower. LowerLeft is 2, giving 0 and 1, so only the rows are mirrored.
    int cornerX = static_cast<int>(startCorner) % 2;
    int cornerY = static_cast<int>(startCorner) / 2;
    int perMainAxis, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        perMainAxis = cellsX;
        // Cuts the grid to the cells in use, so that alignment and mirroring work on the occupied
        // block: 2 children where 5 columns fit give actualX = 2, not 5.
        actualX = Mathf::Clamp(cellsX, 1, count);
        actualY = Mathf::Clamp(cellsY, 1, CeilDiv(count, perMainAxis));
    } else {
        perMainAxis = cellsY;
        actualY = Mathf::Clamp(cellsY, 1, count);
        actualX = Mathf::Clamp(cellsX, 1, CeilDiv(count, perMainAxis));
    }
    Vector2 required(static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x,
                     static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y);
    Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    for (int i = 0; i < count; ++i) {
        int x, y;
        if (startAxis == Axis::Horizontal) {
            x = i % perMainAxis;
            y = i / perMainAxis;
        } else {
            x = i / perMainAxis;
            y = i % perMainAxis;
        }
        // Mirrors within the occupied block: with actualX = 3, column 0 becomes 2 and the first
        // child starts at the right.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        RectTransform* child = children[static_cast<size_t>(i)];
        SetChildAlongAxis(child, 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(x), cellSize.x);
        SetChildAlongAxis(child, 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(y), cellSize.y);
    }
}

}  // namespace th
