#pragma once

#include <array>
#include <cstdint>

#include "platform/core/Transform.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace th {

class GameObject;

// The rectangle of a UI element. Anchors are normalized points of the parent's rectangle, the pivot
// a normalized point of this rectangle; anchoredPosition places the pivot relative to the anchor
// reference point and sizeDelta is the size beyond the distance between the anchors. A canvas root
// is sized by its canvas; an element whose parent has no rectangle lays out against an empty one.
//
// The transform's local position always follows the layout (x, y are the pivot in the parent's local
// space; z is free), so TransformPoint, children and cameras see the laid-out element. Setting the
// local position directly moves the element: anchoredPosition is read back from it. When the
// parent's rectangle changes, children keep their anchoredPosition and sizeDelta.
class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    RectTransform();
    RectTransform(const RectTransform& other);

    // The object's rect transform, replacing its plain transform with one when it has none.
    static RectTransform* Require(GameObject* go);

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const;
    Vector3 anchoredPosition3D() const;
    // Lower-left and upper-right corners relative to the anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;

    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetAnchoredPosition3D(Vector3 v);
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Every field at once (one placement, one notification of the children).
    void SetLayout(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 sizeDelta,
                   Vector2 anchoredPosition);

    // The rectangle in local space: its origin is the pivot.
    Rect rect() const;
    // The parent's rectangle (empty at the origin when the parent has none).
    Rect parentRect() const;
    RectTransform* parentRectTransform() const;
    // Bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(Vector3 corners[4]) const;
    void GetWorldCorners(Vector3 corners[4]) const;
    std::array<Vector3, 4> worldCorners() const;

    // Sets sizeDelta so that the rectangle is `size` long on the axis with the current anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one parent edge, `inset` from it and `size` long on that edge's axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

protected:
    void OnParentChanged() override;

private:
    Rect RectFor(Vector2 parentSize) const;
    Vector2 AnchorReference(const Rect& parent) const;
    // Puts the pivot at anchoredPosition against `parent` and remembers that placement.
    void PlaceAt(const Rect& parent, Vector2 anchored);
    void ParentRectChanged(const Rect& oldParent, const Rect& newParent);
    void NotifyChildren(const Rect& before, const Rect& after);

    // Rectangles are read far more often than they change: each one caches its rect until any
    // rectangle anywhere changes (a global counter bumped on every change).
    static inline uint64_t geometryEpoch_ = 1;
    static void GeometryChanged() { ++geometryEpoch_; }
    mutable Rect cachedRect_;
    mutable uint64_t cachedEpoch_ = 0;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    // The last placement: the parent rectangle laid out against and the local position it gave.
    // A re-parent that leaves the local position alone (worldPositionStays false) keeps the
    // anchoredPosition of that placement, as UI prefabs expect.
    Rect placedParent_;
    Vector3 placedLocal_;
    bool placed_ = false;
};

}  // namespace th
