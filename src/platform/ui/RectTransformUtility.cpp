/*
 * Maps screen points onto UI rectangles that may be moved, rotated or scaled in the world. A
 * screen point becomes a ray, the ray is intersected with the rectangle's plane, and the hit is
 * expressed in the rectangle's own axes, where a plain containment test is enough. The queries
 * fail on a null rectangle, a collapsed plane or a ray that misses.
 */
#include "platform/ui/RectTransformUtility.h"

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace th {

Ray RectTransformUtility::ScreenPointToRay(const Camera* camera, Vector2 screenPoint) {
    if (camera) return camera->ScreenPointToRay(Vector3(screenPoint));
    // Intersect rejects hits behind the ray's start, so without a camera a rectangle at world z
    // below -100 is not found.
    return Ray({screenPoint.x, screenPoint.y, -100.0f}, Vector3::forward());
}

namespace {

// The rectangle's plane in world space: its origin and its local x and y axes (scaled).
struct Plane {
    // The normal is not unit length: it grows with the scale of both axes, and the formulas below
    // divide that out.
    Vector3 origin, x, y, normal;
    float normalSqr;
};

bool PlaneOf(const RectTransform* rect, Plane& plane) {
    const Matrix4x4& m = rect->localToWorldMatrix();
    plane.origin = m.MultiplyPoint3x4(Vector3::zero());
    plane.x = m.MultiplyVector(Vector3::right());
    plane.y = m.MultiplyVector(Vector3::up());
    plane.normal = Vector3::Cross(plane.x, plane.y);
    plane.normalSqr = plane.normal.sqrMagnitude();
    // normalSqr goes with the fourth power of a uniform scale, so the limit corresponds to a scale
    // of about 1e-5.
    return plane.normalSqr > 1e-20f;  // a rectangle scaled to nothing has no plane
}

bool Intersect(const Plane& plane, const Ray& ray, Vector3& world) {
    float facing = Vector3::Dot(plane.normal, ray.direction);
    // The tolerance is scaled by the normal's length, so a tiny rectangle is not mistaken for one
    // seen edge-on. The sign of `facing` is not tested: a rectangle can be hit from behind.
    if (std::fabs(facing) < 1e-6f * std::sqrt(plane.normalSqr)) return false;
    float distance = Vector3::Dot(plane.normal, plane.origin - ray.origin) / facing;
    if (distance < 0.0f) return false;
    world = ray.GetPoint(distance);
    return true;
}

// Coordinates of a point of the plane along its axes.
Vector2 LocalOnPlane(const Plane& plane, Vector3 world) {
    // Solves p = u*x + v*y. Crossing with one axis removes its term, so this also holds for skewed
    // axes. With x = (2,0,0), y = (0,2,0) and p = (30,10,0) the result is (15,5), the scale taken
    // out.
    Vector3 p = world - plane.origin;
    return {Vector3::Dot(Vector3::Cross(p, plane.y), plane.normal) / plane.normalSqr,
            Vector3::Dot(Vector3::Cross(plane.x, p), plane.normal) / plane.normalSqr};
}

}  // namespace

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector3& worldPoint) {
    // Cleared first so that a failed call leaves zero rather than the caller's old value.
    worldPoint = Vector3::zero();
    Plane plane;
    if (!rect || !PlaneOf(rect, plane)) return false;
    return Intersect(plane, ScreenPointToRay(camera, screenPoint), worldPoint);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
    localPoint = Vector2::zero();
    Plane plane;
    Vector3 world;
    if (!rect || !PlaneOf(rect, plane) || !Intersect(plane, ScreenPointToRay(camera, screenPoint), world))
        return false;
    localPoint = LocalOnPlane(plane, world);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                                        const Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    // Both sides are relative to the pivot, so rotation and scale need no further handling.
    return rect->rect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 worldPoint) {
    if (!camera) return {worldPoint.x, worldPoint.y};
    return Vector2(camera->WorldToScreenPoint(worldPoint));
}

}  // namespace th
