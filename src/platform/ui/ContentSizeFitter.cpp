/*
 * Resizes its own rectangle, one axis at a time, to the min or preferred size that LayoutUtility
 * reports. It is registered with LayoutRebuilder only while enabled, and both layout callbacks go
 * through FitAlongAxis, with 0 for horizontal and 1 for vertical.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/ui/ComponentCast.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/LayoutUtility.h"
#include "platform/ui/RectTransform.h"

namespace th {

void ContentSizeFitter::Awake() {
    RectTransform::Require(gameObject());
}

void ContentSizeFitter::OnEnable() {
    LayoutRebuilder::Register(this);
}

void ContentSizeFitter::OnDisable() {
    LayoutRebuilder::Unregister(this);
}

void ContentSizeFitter::FitAlongAxis(int axis) {
    auto* rt = ComponentCast<RectTransform>(transform());
    FitMode fit = axis == 0 ? horizontalFit : verticalFit;
    // An unconstrained axis keeps the size it already has, so one axis can be fitted alone.
    if (!rt || fit == FitMode::Unconstrained) return;
    float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                         : LayoutUtility::GetPreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical,
                                  size);
}

void ContentSizeFitter::SetLayoutHorizontal() {
    FitAlongAxis(0);
}

void ContentSizeFitter::SetLayoutVertical() {
    FitAlongAxis(1);
}

}  // namespace th
