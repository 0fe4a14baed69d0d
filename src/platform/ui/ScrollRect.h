#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ptr.h"
#include "platform/math/Vector2.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIEvent.h"

namespace th {

// A scroll view: dragging (or the mouse wheel) moves `content` inside `viewport` (this object's
// rectangle when empty) along the enabled axes. Clamped keeps the content covering the viewport;
// Elastic lets it overshoot with resistance and springs it back over `elasticity` seconds; with
// inertia the content keeps moving after a release and slows down by decelerationRate per second.
//
// Normalized positions run 0..1 over the hidden part of the content: horizontal 0 shows the left
// edge, vertical 0 the bottom edge (1 the top). Setting one moves the content at once; values
// outside 0..1 are clamped unless the movement is Unrestricted. Motion runs in LateUpdate on
// unscaled time; onValueChanged reports the normalized position whenever the content moved.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    Ptr<RectTransform> content;
    Ptr<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1.0f;
    UIEvent<Vector2> onValueChanged;

    RectTransform* viewRect() const;
    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = Vector2::zero(); }
    bool isDragging() const { return dragging_; }

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    // Axis-aligned box in the viewport's local space.
    struct Box {
        Vector2 min;
        Vector2 max;
        Vector2 size() const { return max - min; }
    };

    Box ViewBounds() const;
    Box ContentBounds() const;
    float NormalizedOnAxis(int axis) const;
    void SetNormalizedOnAxis(float value, int axis);
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    static float RubberDelta(float overStretching, float viewSize);

    Vector2 velocity_;
    bool dragging_ = false;
    bool scrolling_ = false;
    Vector2 pointerStartLocal_;
    Vector2 contentStartPosition_;
    Vector2 prevPosition_;
    Box prevContent_;
    Box prevView_;
    bool hasPrev_ = false;
};

}  // namespace th
