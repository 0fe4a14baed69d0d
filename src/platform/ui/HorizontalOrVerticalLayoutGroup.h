#pragma once

#include "platform/ui/LayoutGroup.h"

namespace th {

// A row or a column of children with `spacing` between them. With childControlWidth/Height the
// group sets the children's sizes from their min, preferred and flexible sizes (spreading spare
// room by flexibility; childForceExpand makes every child at least flexible 1); otherwise the
// children keep their own sizes and are only placed.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;
    // Use the children's local scale when sizing and placing them.
    bool childScaleWidth = false;
    bool childScaleHeight = false;
    // Last child first.
    bool reverseArrangement = false;

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;
};

}  // namespace th
