#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Vector2.h"
#include "platform/ui/LayoutInterfaces.h"
#include "platform/ui/RectOffset.h"
#include "platform/ui/TextAnchor.h"

namespace th {

class RectTransform;

// Base of the layout groups: arranges the active children (RectTransforms not ignoring layout)
// inside this rectangle less `padding`, packed toward `childAlignment`. A group also reports the
// sizes its children need, so groups nest and a ContentSizeFitter can size a group to its content.
// Children are anchored to the group's top-left corner. Layout is rebuilt every UI update
// (Canvas::ForceUpdateCanvases) or at once with LayoutRebuilder::ForceRebuildLayoutImmediate.
class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutGroup {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup& other);

    RectTransform* rectTransform() const;
    // The children laid out by the last calculation pass.
    const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }

    // Collects the children; subclasses then compute their sizes.
    void CalculateLayoutInputHorizontal() override;

    float minWidth() const override { return totalMin_.x; }
    float preferredWidth() const override { return totalPreferred_.x; }
    float flexibleWidth() const override { return totalFlexible_.x; }
    float minHeight() const override { return totalMin_.y; }
    float preferredHeight() const override { return totalPreferred_.y; }
    float flexibleHeight() const override { return totalFlexible_.y; }
    int layoutPriority() const override { return 0; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    bool receivesUpdates() const override { return false; }

    float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
    float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
    float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    // 0, 0.5 or 1: where on the axis childAlignment packs the children.
    float GetAlignmentOnAxis(int axis) const;
    // Offset from the top-left of the first child along the axis for children needing that much space.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // Places a child `pos` from the group's left (axis 0) or top (axis 1) edge, `size` long (or
    // keeping its own size), its extent on the axis counted at `scale`.
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos);
    static void SetChildAlongAxisWithScale(RectTransform* child, int axis, float pos, float size,
                                           float scale);
    static void SetChildAlongAxisWithScale(RectTransform* child, int axis, float pos, float scale);

private:
    std::vector<RectTransform*> rectChildren_;
    Vector2 totalMin_;
    Vector2 totalPreferred_;
    Vector2 totalFlexible_;
};

}  // namespace th
