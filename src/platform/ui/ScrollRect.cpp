/*
 * Moves a content rectangle behind a view rectangle in response to drags, the wheel and direct
 * requests. Input handlers place the content at once, while LateUpdate springs it back or lets it
 * coast, derives the velocity during a drag, and reports changes. Limits are worked out in the
 * view's local space: CalculateOffset gives the correction that would close a gap between content
 * and view, and each movement type applies it differently. LateUpdate compares against the state
 * saved at the last change, so moves made by other code are reported too.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/time/Time.h"
#include "platform/ui/ComponentCast.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransformUtility.h"

namespace th {

namespace {

bool SameBox(Vector2 aMin, Vector2 aMax, Vector2 bMin, Vector2 bMax) {
    return aMin == bMin && aMax == bMax;
}

}  // namespace

// Gives viewRect() a rectangle to fall back on when no viewport is assigned.
void ScrollRect::Awake() {
    RectTransform::Require(gameObject());
}

RectTransform* ScrollRect::viewRect() const {
    if (viewport) return viewport.get();
    return ComponentCast<RectTransform>(transform());
}

ScrollRect::Box ScrollRect::ViewBounds() const {
    const RectTransform* view = viewRect();
    Rect r = view ? view->rect() : Rect();
    return {r.min(), r.max()};
}

ScrollRect::Box ScrollRect::ContentBounds() const {
    const RectTransform* view = viewRect();
    if (!content || !view) return {};
    Vector3 corners[4];
    content->GetWorldCorners(corners);
    Matrix4x4 toView = view->worldToLocalMatrix();
    // Starts inverted so the first corner sets both bounds. Going through all four corners gives
    // an axis-aligned box even for rotated content.
    Vector2 lo(Mathf::Infinity, Mathf::Infinity), hi(-Mathf::Infinity, -Mathf::Infinity);
    for (const Vector3& c : corners) {
        Vector2 p(toView.MultiplyPoint3x4(c));
        lo = Vector2::Min(lo, p);
        hi = Vector2::Max(hi, p);
    }
    Box box{lo, hi};
    // Content smaller than the view acts as if it filled the view, placed by its pivot.
    Box viewBox = ViewBounds();
    Vector2 size = box.size(), centre = (box.min + box.max) * 0.5f;
    Vector2 viewSize = viewBox.size();
    Vector2 pivot = content->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        float excess = viewSize[axis] - size[axis];
        if (excess > 0.0f) {
            // Padding grows away from the pivot, which keeps the pivot's edge in place. A view
            // spanning -150 to 150 and content 100 tall with pivot 1, centred at 100, has an
            // excess of 200: the centre moves to 0 and the top stays at 150.
            centre[axis] -= excess * (pivot[axis] - 0.5f);
            size[axis] = viewSize[axis];
        }
    }
    return {centre - size * 0.5f, centre + size * 0.5f};
}

float ScrollRect::NormalizedOnAxis(int axis) const {
    Box view = ViewBounds(), cont = ContentBounds();
    float contentSize = cont.size()[axis], viewSize = view.size()[axis];
    if (contentSize <= viewSize && !Mathf::Approximately(contentSize, viewSize))
        return view.min[axis] > cont.min[axis] ? 1.0f : 0.0f;
    // The part of the content that does not fit the view. With the view at 0 to 300 and the
    // content at -200 to 800 it is 700, and the position is 200 / 700, about 0.29. When nothing is
    // hidden the result is 0, which avoids a division by zero.
    float hidden = contentSize - viewSize;
    return hidden != 0.0f ? (view.min[axis] - cont.min[axis]) / hidden : 0.0f;
}

// Inverts NormalizedOnAxis. It writes the position directly, so it also moves an axis whose
// horizontal or vertical flag is off.
void ScrollRect::SetNormalizedOnAxis(float value, int axis) {
    if (!content || !viewRect()) return;
    if (movementType != MovementType::Unrestricted) value = Mathf::Clamp01(value);
    Box view = ViewBounds(), cont = ContentBounds();
    float hidden = cont.size()[axis] - view.size()[axis];
    // Where the content's lower edge has to be. With view.min 0, 700 hidden and value 0.5 that is
    // -350; content now at -200 is shifted by -150. The shift is measured in the view's space and
    // added to anchoredPosition unscaled.
    float contentMin = view.min[axis] - value * hidden;
    Vector2 anchored = content->anchoredPosition();
    float target = anchored[axis] + contentMin - cont.min[axis];
    // Setting the position it already has leaves the velocity alone; a real move stops the axis so
    // that inertia does not carry it on.
    if (std::fabs(anchored[axis] - target) > 0.01f) {
        anchored[axis] = target;
        content->SetAnchoredPosition(anchored);
        velocity_[axis] = 0.0f;
    }
}

Vector2 ScrollRect::normalizedPosition() const {
    return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalizedOnAxis(value.x, 0);
    SetNormalizedOnAxis(value.y, 1);
}

float ScrollRect::horizontalNormalizedPosition() const {
    return NormalizedOnAxis(0);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    SetNormalizedOnAxis(value, 0);
}

float ScrollRect::verticalNormalizedPosition() const {
    return NormalizedOnAxis(1);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetNormalizedOnAxis(value, 1);
}

// The correction needed if the content were moved by `delta`; zero while it still covers the view.
// With the view at 0 to 300 and the content at -200 to 800, a delta of 250 puts the left edge at
// 50 and returns -50. ContentBounds is at least as large as the view, so only one side of an axis
// can show a gap beyond rounding.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Box view = ViewBounds(), cont = ContentBounds();
    Vector2 lo = cont.min + delta, hi = cont.max + delta;
    if (horizontal) {
        float maxOffset = view.max.x - hi.x;
        float minOffset = view.min.x - lo.x;
        if (minOffset < -0.001f) {
            offset.x = minOffset;
        } else if (maxOffset > 0.001f) {
            offset.x = maxOffset;
        }
    }
    if (vertical) {
        float maxOffset = view.max.y - hi.y;
        float minOffset = view.min.y - lo.y;
        if (maxOffset > 0.001f) {
            offset.y = maxOffset;
        } else if (minOffset < -0.001f) {
            offset.y = minOffset;
        }
    }
    return offset;
}

// Maps an overshoot to a smaller one that approaches the view size but never reaches it. An
// overshoot of 100 in a view of 300 gives about 46.5. The guard also prevents a division by zero.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - (1.0f / ((std::fabs(overStretching) * 0.55f / viewSize) + 1.0f))) * viewSize *
           Mathf::Sign(overStretching);
}

// Requires content to be set; callers check it. A disabled axis keeps its current value whatever
// is asked for.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    Vector2 current = content->anchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position != current) content->SetAnchoredPosition(position);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    // Pressing on coasting content stops it, before any drag has begun.
    velocity_ = Vector2::zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content) return;
    pointerStartLocal_ = Vector2::zero();
    RectTransformUtility::ScreenPointToLocalPointInRectangle(
        viewRect(), eventData.position, eventData.pressEventCamera(), pointerStartLocal_);
    contentStartPosition_ = content->anchoredPosition();
    dragging_ = true;
}

// Does not look at content or the enabled state, so a drag is ended even if either changed midway.
void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    dragging_ = false;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() ||
        !content)
        return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position,
                                                                  eventData.pressEventCamera(), local))
        return;
    // Measured from the start of the drag rather than added up per event, so after an overshoot
    // the content comes back in line with the pointer.
    Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
    Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    // Brings the position back to the limit; Elastic then lets part of the overshoot through
    // again. `offset` points inwards, hence the subtraction.
    position += offset;
    if (movementType == MovementType::Elastic) {
        Box view = ViewBounds();
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, view.size().x);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, view.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!isActiveAndEnabled() || !content) return;
    Vector2 delta = eventData.scrollDelta;
    // Wheel up shows what is above: the content moves down.
    delta.y *= -1.0f;
    if (vertical && !horizontal) {
        // With a single axis enabled, the stronger wheel component drives it. A scroll of (3,1) on
        // a vertical view becomes (3,-1) after the flip, and y then takes the 3.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0.0f;
    }
    // Makes the next LateUpdate use a spring three times slower; that call clears the flag again.
    if (eventData.IsScrolling()) scrolling_ = true;
    Vector2 position = content->anchoredPosition() + delta * scrollSensitivity;
    // Elastic content may leave its limits here and is pulled back in LateUpdate.
    if (movementType == MovementType::Clamped)
        position += CalculateOffset(position - content->anchoredPosition());
    SetContentAnchoredPosition(position);
}

// The saved previous state is kept, so a move made while disabled is reported at the first
// LateUpdate afterwards.
void ScrollRect::OnDisable() {
    dragging_ = false;
    scrolling_ = false;
    velocity_ = Vector2::zero();
}

void ScrollRect::LateUpdate() {
    if (!content || !viewRect()) return;
    float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset(Vector2::zero());
    if (!dragging_ && (offset != Vector2::zero() || velocity_ != Vector2::zero()) && dt > 0.0f) {
        Vector2 position = content->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // Outside the limits the spring replaces inertia on that axis, starting from the
            // current velocity so the motion has no jump.
            if (movementType == MovementType::Elastic && offset[axis] != 0.0f) {
                float speed = velocity_[axis];
                float smoothTime = scrolling_ ? elasticity * 3.0f : elasticity;
                position[axis] = Mathf::SmoothDamp(position[axis], position[axis] + offset[axis], speed,
                                                   smoothTime, Mathf::Infinity, dt);
                // Speeds below one unit per second are cut to zero so the motion ends instead of
                // creeping on.
                if (std::fabs(speed) < 1.0f) speed = 0.0f;
                velocity_[axis] = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the decay independent of frame rate. At 0.135 a
                // speed of 1000 falls to 135 after one second, whether in one step or many.
                velocity_[axis] *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity_[axis]) < 1.0f) velocity_[axis] = 0.0f;
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - content->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0.0f) {
        // Must run before prevPosition_ is updated below. The result is smoothed: 10 units in 0.02
        // s is 500 per second, of which a fifth is blended in this frame.
        Vector2 newVelocity = (content->anchoredPosition() - prevPosition_) / dt;
        velocity_ = Vector2::Lerp(velocity_, newVelocity, dt * 10.0f);
    }
    Box view = ViewBounds(), cont = ContentBounds();
    Vector2 position = content->anchoredPosition();
    // The boxes are compared as well because resizing the view or the content changes the
    // normalized position without moving anything.
    if (!hasPrev_ || !SameBox(view.min, view.max, prevView_.min, prevView_.max) ||
        !SameBox(cont.min, cont.max, prevContent_.min, prevContent_.max) || position != prevPosition_) {
        // The first pass only records a starting state and raises no event.
        const bool notify = hasPrev_;
        prevView_ = view;
        prevContent_ = cont;
        prevPosition_ = position;
        hasPrev_ = true;
        scrolling_ = false;
        // Last: a listener may destroy the scroll view at once.
        if (notify) onValueChanged.Invoke(normalizedPosition());
        return;
    }
    scrolling_ = false;
}

}  // namespace th
