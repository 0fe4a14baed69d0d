/*
 * Keeps each UI rectangle's size and local position in step with its anchors, pivot and parent.
 * The setters funnel into SetLayout, which stores the fields, places the pivot and, when the
 * rectangle itself changed, passes the old and new versions down through the children.
 * Re-parenting enters through OnParentChanged and ends in the same downward pass. anchoredPosition
 * is not stored but read back from the local position, so it must be taken before the parent
 * rectangle or the anchors it is measured against are replaced. Computed rectangles are cached
 * against one counter shared by all instances.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/ui/ComponentCast.h"

namespace th {

namespace {

Vector2 LerpPerAxis(Vector2 a, Vector2 b, Vector2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

}  // namespace

// A new rectangle may have become some element's parent (a plain transform replaced by this one).
RectTransform::RectTransform() {
    GeometryChanged();
}

// The cache is left out on purpose: cachedEpoch_ starts at 0 while the shared counter starts at 1
// and only grows, so the copy computes its own rect on first use.
RectTransform::RectTransform(const RectTransform& other)
    : Transform(other),
      anchorMin_(other.anchorMin_),
      anchorMax_(other.anchorMax_),
      pivot_(other.pivot_),
      sizeDelta_(other.sizeDelta_),
      placedParent_(other.placedParent_),
      placedLocal_(other.placedLocal_),
      placed_(other.placed_) {
    GeometryChanged();
}

RectTransform* RectTransform::Require(GameObject* go) {
    if (!go) return nullptr;
    if (auto* rt = ComponentCast<RectTransform>(go->transform())) return rt;
    return go->AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRectTransform() const {
    return ComponentCast<RectTransform>(parent());
}

Rect RectTransform::parentRect() const {
    const RectTransform* p = parentRectTransform();
    return p ? p->rect() : Rect();
}

// The size is the anchor span in the parent plus sizeDelta. In an 800x600 parent, anchors
// (0,0)-(1,0) with sizeDelta (-20,50) give 780x50; a centred pivot puts the origin at (-390,-25).
// Nothing clamps the size, so a sizeDelta more negative than the span gives a negative one.
Rect RectTransform::RectFor(Vector2 parentSize) const {
    Vector2 size = Vector2::Scale(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Rect RectTransform::rect() const {
    // A stale entry recurses through parentRect() up to the first ancestor whose parent has no
    // rectangle, refreshing each one on the way.
    if (cachedEpoch_ != geometryEpoch_) {
        cachedRect_ = RectFor(parentRect().size());
        cachedEpoch_ = geometryEpoch_;
    }
    return cachedRect_;
}

// The point between the anchors at the pivot's fraction, in the parent's local space. For a parent
// rectangle at (-400,-300) sized 800x600, both anchors at (0,1) give (-400,300), and anchors
// (0,0)-(1,1) with a centred pivot give (0,0).
Vector2 RectTransform::AnchorReference(const Rect& parent) const {
    return parent.position() + Vector2::Scale(parent.size(), LerpPerAxis(anchorMin_, anchorMax_, pivot_));
}

Vector2 RectTransform::anchoredPosition() const {
    return Vector2(localPosition()) - AnchorReference(parentRect());
}

Vector3 RectTransform::anchoredPosition3D() const {
    Vector2 a = anchoredPosition();
    return {a.x, a.y, localPosition().z};
}

// With anchoredPosition.x 0, sizeDelta.x -20 and pivot.x 0.5 this yields 10, and offsetMax yields
// -10: ten units inside each anchor.
Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Vector2::Scale(sizeDelta_, pivot_);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}

void RectTransform::PlaceAt(const Rect& parent, Vector2 anchored) {
    Vector2 xy = AnchorReference(parent) + anchored;
    Vector3 local = localPosition();
    if (local.x != xy.x || local.y != xy.y) {
        local.x = xy.x;
        local.y = xy.y;
        SetLocalPosition(local);
    }
    // Recorded even when the position did not move, since the parent rectangle may differ.
    // OnParentChanged compares against exactly these values.
    placedParent_ = parent;
    placedLocal_ = local;
    placed_ = true;
}

// Children with a plain transform are skipped along with all below them; elements under those lay
// out against an empty rectangle and cannot be affected.
void RectTransform::NotifyChildren(const Rect& before, const Rect& after) {
    for (Transform* child : children()) {
        if (auto* rc = ComponentCast<RectTransform>(child)) rc->ParentRectChanged(before, after);
    }
}

void RectTransform::ParentRectChanged(const Rect& oldParent, const Rect& newParent) {
    // parentRect() may already return the new rectangle here, so the old one has to be passed in.
    // A child anchored to the right edge at local x 380 in a parent ending at 400 has anchored x
    // -20; when that edge moves to 500 it lands at 480.
    Vector2 anchored = Vector2(localPosition()) - AnchorReference(oldParent);
    Rect before = RectFor(oldParent.size());
    PlaceAt(newParent, anchored);
    Rect after = RectFor(newParent.size());
    if (!(before == after)) NotifyChildren(before, after);
}

void RectTransform::SetLayout(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 sizeDelta,
                              Vector2 anchoredPosition) {
    Rect parent = parentRect();
    // Taken before the fields are overwritten, as RectFor reads them.
    Rect before = RectFor(parent.size());
    bool same = anchorMin_.x == anchorMin.x && anchorMin_.y == anchorMin.y && anchorMax_.x == anchorMax.x &&
                anchorMax_.y == anchorMax.y && pivot_.x == pivot.x && pivot_.y == pivot.y &&
                sizeDelta_.x == sizeDelta.x && sizeDelta_.y == sizeDelta.y;
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    pivot_ = pivot;
    sizeDelta_ = sizeDelta;
    // A pure move leaves every cache valid, because rect() is relative to the pivot and does not
    // depend on position.
    if (!same) GeometryChanged();
    PlaceAt(parent, anchoredPosition);
    Rect after = RectFor(parent.size());
    // Rect equality covers the origin as well as the size, so a pivot change alone reaches the
    // children: a width of 100 going from pivot 0.5 to 0 shifts the left edge from -50 to 0.
    if (!(before == after)) NotifyChildren(before, after);
}

// anchoredPosition() is evaluated against the old anchors before SetLayout stores the new ones.
// The offset is therefore kept and the element moves with its reference point.
void RectTransform::SetAnchorMin(Vector2 v) {
    SetLayout(v, anchorMax_, pivot_, sizeDelta_, anchoredPosition());
}

void RectTransform::SetAnchorMax(Vector2 v) {
    SetLayout(anchorMin_, v, pivot_, sizeDelta_, anchoredPosition());
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    SetLayout(min, max, pivot_, sizeDelta_, anchoredPosition());
}

void RectTransform::SetPivot(Vector2 v) {
    SetLayout(anchorMin_, anchorMax_, v, sizeDelta_, anchoredPosition());
}

void RectTransform::SetSizeDelta(Vector2 v) {
    SetLayout(anchorMin_, anchorMax_, pivot_, v, anchoredPosition());
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    SetLayout(anchorMin_, anchorMax_, pivot_, sizeDelta_, v);
}

void RectTransform::SetAnchoredPosition3D(Vector3 v) {
    Vector3 local = localPosition();
    if (local.z != v.z) {
        // z takes no part in the layout; PlaceAt starts from the current local position and so
        // preserves it.
        local.z = v.z;
        SetLocalPosition(local);
    }
    SetAnchoredPosition(Vector2(v));
}

void RectTransform::SetOffsetMin(Vector2 v) {
    // Moves the lower-left corner and leaves offsetMax alone. Raising offsetMin.x from 10 to 30
    // with sizeDelta.x -20 and pivot.x 0.5 gives sizeDelta.x -40 and moves the pivot by 10, so
    // offsetMax.x stays at -10.
    Vector2 offset = v - offsetMin();
    SetLayout(anchorMin_, anchorMax_, pivot_, sizeDelta_ - offset,
              anchoredPosition() + Vector2::Scale(offset, Vector2::one() - pivot_));
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    SetLayout(anchorMin_, anchorMax_, pivot_, sizeDelta_ + offset,
              anchoredPosition() + Vector2::Scale(offset, pivot_));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = static_cast<int>(axis);
    Vector2 sd = sizeDelta_;
    // For a width of 300 in an 800 wide parent with anchors 0 to 1, sizeDelta becomes -500.
    sd[i] = size - parentRect().size()[i] * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float anchor = end ? 1.0f : 0.0f;
    Vector2 aMin = anchorMin_, aMax = anchorMax_, sd = sizeDelta_;
    aMin[axis] = anchor;
    aMax[axis] = anchor;
    sd[axis] = size;
    // The other axis keeps its anchoredPosition through the anchor change.
    Vector2 anchored = anchoredPosition();
    // The pivot's distance from the edge, negative when measured back from the top or right. Right
    // with inset 10, size 100 and pivot 0.25 gives -85; the far side then lies 75 further on, at
    // -10.
    anchored[axis] = end ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
    SetLayout(aMin, aMax, pivot_, sd, anchored);
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
    Rect r = rect();
    corners[0] = {r.xMin(), r.yMin(), 0.0f};
    corners[1] = {r.xMin(), r.yMax(), 0.0f};
    corners[2] = {r.xMax(), r.yMax(), 0.0f};
    corners[3] = {r.xMax(), r.yMin(), 0.0f};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    GetLocalCorners(corners);
    const Matrix4x4& m = localToWorldMatrix();
    for (int i = 0; i < 4; ++i)
        corners[i] = m.MultiplyPoint3x4(corners[i]);
}

std::array<Vector3, 4> RectTransform::worldCorners() const {
    std::array<Vector3, 4> out;
    GetWorldCorners(out.data());
    return out;
}

void RectTransform::OnParentChanged() {
    // Comes first because this rectangle and those below it may have been cached against the old
    // parent.
    GeometryChanged();
    Rect newParent = parentRect();
    Vector3 local = localPosition();
    bool localKept = placed_ && local.x == placedLocal_.x && local.y == placedLocal_.y;
    if (!localKept) {
        // The world position was kept (or this element was never laid out): the local position
        // stands and anchoredPosition follows from it against the new parent.
        bool known = placed_;
        // Must read placedParent_ before it is replaced below. For an element never placed this
        // value means nothing, which is why `known` guards the notification.
        Rect before = RectFor(placedParent_.size());
        placedParent_ = newParent;
        placedLocal_ = local;
        placed_ = true;
        Rect after = RectFor(newParent.size());
        if (known && !(before == after)) NotifyChildren(before, after);
        return;
    }
    // Re-parented with its local pose: keep the anchoredPosition it had against the old parent.
    Rect oldParent = placedParent_;
    Vector2 anchored = Vector2(local) - AnchorReference(oldParent);
    Rect before = RectFor(oldParent.size());
    PlaceAt(newParent, anchored);
    Rect after = RectFor(newParent.size());
    if (!(before == after)) NotifyChildren(before, after);
}

}  // namespace th
