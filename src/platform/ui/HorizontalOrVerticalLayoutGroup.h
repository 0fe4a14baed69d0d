#pragma once

#include <vector>

#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutUtility.h"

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
    // Child i's sizes on the axis; measured once per axis by CalcAlongAxis and reused by
    // SetChildrenAlongAxis right after it.
    void GetChildSizes(size_t i, int axis, bool controlSize, bool forceExpand, float& min, float& preferred,
                       float& flexible) const;

    std::vector<LayoutUtility::Sizes> measured_[2];
};

}  // namespace th
