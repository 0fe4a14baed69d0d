/*
 * Pans and zooms the main camera inside the area that ZoneCamera covers. InitCamera stores that
 * area's half extents in _vBounds, which dragging needs both for its speed and for its limits.
 * Update handles a pinch first and the pointer second; Zoom and DragTo then both pull the camera
 * back by what Overshoot reports. The limits compare local positions, so both cameras must share
 * one parent space.
 */
#include "fx/CameraController.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace th {

TH_COMPONENT(CameraController, MainCamera, ZoneCamera, ZoomSpeed, minZoom);

// The size is half the longer screen side: size 10 gives 5 by 10 at aspect 0.5 and 10 by 5 at
// aspect 2.
Vector2 CameraController::HalfExtents(float size, float aspect) {
    if (aspect < 1.0f) return {aspect * size, size};
    return {size, size / aspect};
}

float CameraController::Aspect() const {
    return MainCamera ? MainCamera->aspect() : 1.0f;
}

void CameraController::Start() {
    InitCamera();
}

// The extents are a snapshot; a later change of the zone camera's size or of the aspect counts
// only after another call.
void CameraController::InitCamera() {
    if (!ZoneCamera) return;
    _vBounds = HalfExtents(ZoneCamera->orthographicSize, Aspect());
}

void CameraController::BeginDrag(Vector3 inputPosition) {
    _lastMousePos = inputPosition;
    _isDragging = true;
}

// Returns the signed amount to subtract from v. With a zone centred on 0 and half 10 wide, a view
// at 7 with half width 5 reaches 12 and gives 2, so the camera belongs at 5; at -7 it gives -2. A
// view inside the zone gives 0.
Vector2 CameraController::Overshoot(Vector3 v) const {
    Vector2 o;
    if (!MainCamera || !ZoneCamera) return o;
    const Vector2 half = HalfExtents(MainCamera->orthographicSize, Aspect());
    const Vector3 z = ZoneCamera->transform()->localPosition();
    auto axis = [](float center, float halfView, float zone, float halfZone) {
        if (center + halfView > zone + halfZone) return center + halfView - (zone + halfZone);
        if (center - halfView < zone - halfZone) return center - halfView - (zone - halfZone);
        return 0.0f;
    };
    o.x = axis(v.x, half.x, z.x, _vBounds.x);
    o.y = axis(v.y, half.y, z.y, _vBounds.y);
    return o;
}

void CameraController::Zoom(float factor) {
    if (!MainCamera || !ZoneCamera || factor == 0.0f) return;
    const float s = MainCamera->orthographicSize;
    const float widest = ZoneCamera->orthographicSize;
    // A size set from outside beyond the limits is left to whoever set it.
    if (s < minZoom || s > widest) return;
    // A factor above 1 zooms in: size 10 with factor 1.25 becomes 8. The check above also ensures
    // minZoom is not above widest, which std::clamp requires.
    MainCamera->orthographicSize = std::clamp(s / factor, minZoom, widest);
    Transform* cam = MainCamera->transform();
    const Vector3 p = cam->localPosition();
    // Asked after the new size is set, because zooming out near an edge can push the view past it.
    const Vector2 o = Overshoot(p);
    cam->SetLocalPosition({p.x - o.x, p.y - o.y, p.z});
}

void CameraController::DragTo(Vector3 pointer) {
    if (!MainCamera) return;
    // Half the allowed area per full screen of finger travel, whatever the zoom.
    const float dx = -(pointer.x - _lastMousePos.x) * (_vBounds.x / static_cast<float>(Screen::width()));
    // The minus sign moves the camera against the finger, so the picture follows it: with bounds
    // of 10 and a screen 2000 pixels high, 200 pixels up give -1.
    const float dy = -(pointer.y - _lastMousePos.y) * (_vBounds.y / static_cast<float>(Screen::height()));
    Transform* cam = MainCamera->transform();
    const Vector3 p = cam->localPosition();
    // Tests the target, not the present position, so the camera is never placed outside first and
    // corrected later.
    const Vector2 o = Overshoot({p.x + dx, p.y + dy, p.z});
    cam->SetLocalPosition({p.x + dx - o.x, p.y + dy - o.y, p.z});
    // Updated even when an edge held the camera, so it moves at once when the finger turns back.
    _lastMousePos = pointer;
}

void CameraController::UpdatePinch() {
    // Any other number of touches leaves the pinch state as it is; the next touch to begin in a
    // pair sets a new start distance.
    if (Input::touchCount() != 2) return;
    const Touch& a = Input::GetTouch(0);
    const Touch& b = Input::GetTouch(1);
    if (a.phase == TouchPhase::Began || b.phase == TouchPhase::Began) {
        _isPinching = true;
        _pinchStartDis = Vector2::Distance(a.position, b.position);
    } else if (a.phase != TouchPhase::Moved && b.phase != TouchPhase::Moved) {
        const auto ended = [](const Touch& t) {
            return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        };
        // Two resting fingers keep the pinch alive; only a lifted or cancelled one ends it.
        if (ended(a) || ended(b)) _isPinching = false;
    } else if (_isPinching) {
        const float d = Vector2::Distance(a.position, b.position);
        // If the distance grows from 100 to 120 and ZoomSpeed times the frame time is 0.01, the
        // factor is 1.2 and the view narrows; shrinking to 80 gives 0.8. The distance is then
        // stored, so each frame counts only its own change.
        Zoom(1.0f - (_pinchStartDis - d) * ZoomSpeed * Time::deltaTime());
        _pinchStartDis = d;
    }
}

void CameraController::Update() {
    UpdatePinch();
    if (Input::GetMouseButton(0)) {
        const Vector3 pointer = Input::mousePosition();
        if (_isDragging) {
            // A pointer that has hardly moved skips the work but leaves the drag running.
            if ((pointer - _lastMousePos).sqrMagnitude() < 1e-10f) return;
            DragTo(pointer);
        } else {
            // The first pressed frame only records the position, so the camera does not jump to
            // the finger.
            BeginDrag(pointer);
        }
    } else if (_isDragging) {
        _isDragging = false;
    }
}

// Entry 0 is the allowed area, entry 1 the current view. Each has five points, the first repeated
// to close the loop. Clearing first means a missing camera leaves no stale outlines.
void CameraController::RefreshZoneOutlines() {
    lstVZone.clear();
    if (!MainCamera || !ZoneCamera) return;
    Transform* self = transform();
    auto outline = [self](Vector3 c, Vector2 h) {
        const Vector3 corners[] = {{c.x - h.x, c.y + h.y, c.z},
                                   {c.x + h.x, c.y + h.y, c.z},
                                   {c.x + h.x, c.y - h.y, c.z},
                                   {c.x - h.x, c.y - h.y, c.z},
                                   {c.x - h.x, c.y + h.y, c.z}};
        std::vector<Vector3> points;
        for (const Vector3& p : corners)
            points.push_back(self->TransformPoint(p));
        return points;
    };
    lstVZone.push_back(outline(ZoneCamera->transform()->localPosition(), _vBounds));
    lstVZone.push_back(outline(MainCamera->transform()->localPosition(),
                               HalfExtents(MainCamera->orthographicSize, Aspect())));
}

}  // namespace th
