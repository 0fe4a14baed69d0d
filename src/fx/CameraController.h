#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ptr.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace th {

class Camera;

// Pans an orthographic view with one finger (or the mouse) and zooms it with a two-finger pinch,
// keeping the visible rectangle inside the rectangle a reference camera shows. Both cameras are
// children of this object, so their local x and y are the view plane: the reference camera's local
// position is the centre of the allowed area and its orthographic size its half height and the widest
// zoom. Runs by itself every frame while its object is active.
class CameraController : public Behaviour {
public:
    Ptr<Camera> MainCamera;
    Ptr<Camera> ZoneCamera;
    float ZoomSpeed = 0.1f;
    float minZoom = 1.0f;
    // Outlines (five corners each, world space) of the allowed area and of the view; filled by
    // RefreshZoneOutlines, for drawing the rig in debug pictures.
    std::vector<std::vector<Vector3>> lstVZone;

    CameraController() = default;
    CameraController(const CameraController&) = default;

    bool IsDragging() const { return _isDragging; }
    void BeginDrag(Vector3 inputPosition);
    void EndDrag() { _isDragging = false; }
    // The allowed area's half extents, taken once from the reference camera at the view's aspect.
    void InitCamera();
    Vector2 bounds() const { return _vBounds; }

    // Half width and height of orthographic size `size` at aspect `aspect` (width / height): the
    // shorter side of the screen sees `size` on each side of the centre.
    static Vector2 HalfExtents(float size, float aspect);
    // How far a view centred at `center` (local x, y) sticks out of the allowed area, per axis.
    Vector2 Overshoot(Vector3 center) const;
    void Zoom(float factor);
    void DragTo(Vector3 pointer);
    void RefreshZoneOutlines();

protected:
    void Start() override;
    void Update() override;

private:
    void UpdatePinch();
    float Aspect() const;

    Vector2 _vBounds;
    bool _isDragging = false;
    Vector3 _lastMousePos;
    bool _isPinching = false;
    float _pinchStartDis = 0.0f;
};

}  // namespace th
