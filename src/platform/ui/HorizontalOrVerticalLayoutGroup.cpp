/*
 * Shares out one axis at a time, in two modes: along the group children follow one another, and
 * across it each child is fitted on its own. CalcAlongAxis measures the children and stores the
 * totals; SetChildrenAlongAxis then divides the actual size by those totals, so it has to follow
 * for the same axis. Both take a child's numbers from GetChildSizes, which keeps measuring and
 * placing consistent.
 */
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include "platform/math/Mathf.h"
#include "platform/ui/LayoutUtility.h"
#include "platform/ui/RectTransform.h"

namespace th {

void HorizontalOrVerticalLayoutGroup::GetChildSizes(size_t i, int axis, bool controlSize, bool forceExpand,
                                                    float& min, float& preferred, float& flexible) const {
    RectTransform* child = rectChildren()[i];
    // An uncontrolled child's own size serves as both min and preferred, so a shortage of room
    // never shrinks it.
    if (!controlSize) {
        min = child->sizeDelta()[axis];
        preferred = min;
        flexible = 0.0f;
    } else {
        // The index is the place in rectChildren(), whatever the visiting order. A child without a
        // stored measurement is measured on the spot.
        const auto& measured = measured_[axis];
        LayoutUtility::Sizes sizes =
            i < measured.size() ? measured[i] : LayoutUtility::GetSizes(child, axis, true);
        min = sizes.min;
        preferred = sizes.preferred;
        flexible = sizes.flexible;
    }
    if (forceExpand) flexible = Mathf::Max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float combinedPadding = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;

    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0.0f;
    // True across the group: a column on axis 0 compares true with false, a row on axis 1 false
    // with true. Along the group the two sides are equal.
    bool alongOtherAxis = isVertical != (axis == 1);
    const auto& children = rectChildren();
    auto& measured = measured_[axis];
    // Cleared even when sizes are not controlled, so turning control on later cannot pick up old
    // measurements.
    measured.clear();
    if (controlSize) {
        for (RectTransform* child : children)
            measured.push_back(LayoutUtility::GetSizes(child, axis, true));
    }
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform* child = children[i];
        float min, preferred, flexible;
        GetChildSizes(i, axis, controlSize, forceExpand, min, preferred, flexible);
        if (useScale) {
            float s = axis == 0 ? child->localScale().x : child->localScale().y;
            min *= s;
            preferred *= s;
            flexible *= s;
        }
        if (alongOtherAxis) {
            totalMin = Mathf::Max(min + combinedPadding, totalMin);
            totalPreferred = Mathf::Max(preferred + combinedPadding, totalPreferred);
            totalFlexible = Mathf::Max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // The loop added a spacing after every child, the last included; an empty group has none to
    // take back.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    // Whatever the children report, the total preferred size does not end up below the total
    // minimum.
    totalPreferred = Mathf::Max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const RectTransform* self = rectTransform();
    if (!self) return;
    float size = self->rect().size()[axis];
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float alignment = GetAlignmentOnAxis(axis);
    bool alongOtherAxis = isVertical != (axis == 1);
    const auto& children = rectChildren();
    size_t count = children.size();
    // Reversal only changes the visiting order. The same index must fetch the child and its sizes,
    // or they would no longer match.
    auto indexAt = [&](size_t i) { return reverseArrangement ? count - 1 - i : i; };
    auto scaleOf = [&](RectTransform* child) {
        if (!useScale) return 1.0f;
        return axis == 0 ? child->localScale().x : child->localScale().y;
    };

    if (alongOtherAxis) {
        float innerSize = size - static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
        for (size_t i = 0; i < count; ++i) {
            RectTransform* child = children[indexAt(i)];
            float min, preferred, flexible;
            GetChildSizes(indexAt(i), axis, controlSize, forceExpand, min, preferred, flexible);
            float scale = scaleOf(child);
            // A flexible child may fill the inner size, others stop at preferred, and min holds
            // even if it overflows: inner size 180, min 50 and preferred 120 give 120, or 180 when
            // flexible.
            float required = Mathf::Clamp(innerSize, min, flexible > 0.0f ? size : preferred);
            float start = GetStartOffset(axis, required * scale);
            if (controlSize) {
                SetChildAlongAxisWithScale(child, axis, start, required, scale);
            } else {
                float offsetInCell = (required - child->sizeDelta()[axis]) * alignment;
                SetChildAlongAxisWithScale(child, axis, start + offsetInCell, scale);
            }
        }
        return;
    }

    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float flexibleMultiplier = 0.0f;
    // Spare room goes either to moving the whole block by the alignment, when no child is
    // flexible, or into the children's sizes.
    float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0.0f) {
        if (GetTotalFlexibleSize(axis) == 0.0f) {
            pos = GetStartOffset(
                axis, GetTotalPreferredSize(axis) -
                          static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical()));
        } else if (GetTotalFlexibleSize(axis) > 0.0f) {
            // Room per unit of flexibility: a surplus of 60 over a total of 3 gives 20, so a child
            // of flexibility 2 grows by 40.
            flexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
        }
    }
    float minMaxLerp = 0.0f;
    // Equal totals would divide by zero. Otherwise size 150 between min 100 and preferred 200
    // gives 0.5, putting each child halfway between its own two sizes; below the minimum, children
    // stay at min and overflow.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis)) {
        minMaxLerp = Mathf::Clamp01((size - GetTotalMinSize(axis)) /
                                    (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    }
    for (size_t i = 0; i < count; ++i) {
        RectTransform* child = children[indexAt(i)];
        float min, preferred, flexible;
        GetChildSizes(indexAt(i), axis, controlSize, forceExpand, min, preferred, flexible);
        float scale = scaleOf(child);
        float childSize = Mathf::LerpUnclamped(min, preferred, minMaxLerp) + flexible * flexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxisWithScale(child, axis, pos, childSize, scale);
        } else {
            // The child keeps its size and moves within its slot: a slot of 100, a child of 60 and
            // alignment 0.5 shift it by 20.
            float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignment;
            SetChildAlongAxisWithScale(child, axis, pos + offsetInCell, scale);
        }
        // The step uses the scaled size, but spacing is not scaled.
        pos += childSize * scale + spacing;
    }
}

}  // namespace th
