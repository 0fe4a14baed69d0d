/*
 * Gives layout groups their shared steps: collecting the children, storing the group's totals and
 * placing children along one axis. The horizontal calculation must run first in a pass, because it
 * fills the child list that later steps use. Enabling a group registers it with LayoutRebuilder,
 * which is how a full rebuild finds it.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/ComponentCast.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

namespace th {

namespace {

// One enabled ignorer that says yes is enough; a disabled one has no say.
bool IgnoredByLayout(const GameObject* go) {
    for (const auto& c : go->components()) {
        auto* ignorer = ComponentCast<ILayoutIgnorer>(c.get());
        if (!ignorer) continue;
        if (auto* b = ComponentCast<Behaviour>(c.get()); b && !b->enabled()) continue;
        if (ignorer->IgnoresLayout()) return true;
    }
    return false;
}

}  // namespace

// The child list is scratch state of one layout pass and belongs to the original's children.
LayoutGroup::LayoutGroup(const LayoutGroup& other)
    : Behaviour(other),
      ILayoutElement(other),
      ILayoutGroup(other),
      padding(other.padding),
      childAlignment(other.childAlignment) {}

void LayoutGroup::Awake() {
    RectTransform::Require(gameObject());
}

void LayoutGroup::OnEnable() {
    LayoutRebuilder::Register(this);
}

void LayoutGroup::OnDisable() {
    LayoutRebuilder::Unregister(this);
}

RectTransform* LayoutGroup::rectTransform() const {
    return ComponentCast<RectTransform>(transform());
}

// Starts from an empty list, so children removed or hidden since the last pass drop out. Checking
// activeSelf is enough because a pass visits only active parents.
void LayoutGroup::CalculateLayoutInputHorizontal() {
    rectChildren_.clear();
    for (Transform* child : transform()->children()) {
        auto* rc = ComponentCast<RectTransform>(child);
        if (!rc || !rc->gameObject()->activeSelf() || IgnoredByLayout(rc->gameObject())) continue;
        rectChildren_.push_back(rc);
    }
}

// Stores what the size getters report to a parent group or fitter, so it must run before they are
// read for that axis.
void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    totalMin_[axis] = totalMin;
    totalPreferred_[axis] = totalPreferred;
    totalFlexible_[axis] = totalFlexible;
}

// The anchors run row by row, three to a row. Value 5 gives column 2, so 1.0 across, and row 1, so
// 0.5 down.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// With a width of 200, a left padding of 10, a horizontal padding of 20 and children needing 120,
// the surplus is 60; centred, they start at 10 + 30 = 40. When the children don't fit, the surplus
// is negative and centred or end-aligned content starts before the padding edge.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding +
                     static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    const RectTransform* rt = rectTransform();
    float available = rt ? rt->rect().size()[axis] : 0.0f;
    float surplus = available - required;
    return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxisWithScale(RectTransform* child, int axis, float pos, float size,
                                             float scale) {
    if (!child) return;
    Vector2 sd = child->sizeDelta();
    // Both anchors end up on one point, where sizeDelta is the size itself.
    sd[axis] = size;
    Vector2 pivot = child->pivot();
    // Anchored to the parent's top-left corner; the other axis keeps its place.
    Rect parent = child->parentRect();
    // The child's present offset from the parent's top-left corner, which keeps the other axis in
    // place when the anchors move there.
    Vector2 anchored = Vector2(child->localPosition()) - Vector2(parent.xMin(), parent.yMax());
    // Turns an edge position into a pivot position. With pos 10, size 100, pivot 0.5 and scale 1,
    // x becomes 60. Vertical positions are negated because y points up while `pos` counts down
    // from the top.
    anchored[axis] = axis == 0 ? pos + size * pivot.x * scale : -pos - size * (1.0f - pivot.y) * scale;
    child->SetLayout({0.0f, 1.0f}, {0.0f, 1.0f}, pivot, sd, anchored);
}

void LayoutGroup::SetChildAlongAxisWithScale(RectTransform* child, int axis, float pos, float scale) {
    if (!child) return;
    SetChildAlongAxisWithScale(child, axis, pos, child->sizeDelta()[axis], scale);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    SetChildAlongAxisWithScale(child, axis, pos, size, 1.0f);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
    SetChildAlongAxisWithScale(child, axis, pos, 1.0f);
}

}  // namespace th
