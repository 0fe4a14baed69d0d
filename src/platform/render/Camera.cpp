/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen space.
 * Viewport coordinates run 0 to 1 across the camera's rectangle, and screen conversions go through
 * them using pixelRect. The view and projection matrices take world points to the viewport, while
 * the way back is worked out directly from the transform's axes, so both directions must agree on
 * field of view, size and aspect. In each space z is the distance in front of the camera.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/EnabledSet.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderDevice.h"

namespace th {

void Camera::OnEnable() {
    EnabledSet<Camera>::Add(this);
}

void Camera::OnDisable() {
    EnabledSet<Camera>::Remove(this);
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> list = EnabledSet<Camera>::items();
    // Sorts a local copy; the stable sort keeps cameras of equal depth in the set's order, so
    // main() picks consistently among them.
    std::stable_sort(list.begin(), list.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return list;
}

Camera* Camera::main() {
    for (Camera* c : allCameras())
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

void Camera::Render() {
    if (RenderDevice* device = Graphics::device()) device->RenderCamera(*this);
}

int Camera::targetWidth() const {
    if (targetTexture) return targetTexture->width();
    return targetWidth_ > 0 ? targetWidth_ : Screen::width();
}
int Camera::targetHeight() const {
    if (targetTexture) return targetTexture->height();
    return targetHeight_ > 0 ? targetHeight_ : Screen::height();
}

void Camera::SetTargetSize(int width, int height) {
    targetWidth_ = width;
    targetHeight_ = height;
}

Rect Camera::pixelRect() const {
    float w = static_cast<float>(targetWidth()), h = static_cast<float>(targetHeight());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::aspect() const {
    Rect r = pixelRect();
    // A rectangle without height counts as square, which avoids dividing by zero.
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        // orthographicSize is half the visible height: size 5 at aspect 2 shows 20 by 10 units.
        float h = orthographicSize, w = orthographicSize * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // Unit scale keeps the object's own scale from distorting the view.
    Matrix4x4 world = Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one());
    // Transforms look along +z but camera space looks down -z, hence the flip after the inverse.
    return Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * world.inverse();
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    Vector4 clip = projectionMatrix() * Vector4(view, 1.0f);
    float w = clip.w != 0.0f ? clip.w : 1.0f;
    // Maps -1..1 to 0..1, so the centre gives 0.5. Points behind the camera come back with
    // negative z, which callers must check.
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -view.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Transform* t = transform();
    float ndcX = viewport.x * 2.0f - 1.0f, ndcY = viewport.y * 2.0f - 1.0f;
    float halfH, halfW;
    if (orthographic) {
        halfH = orthographicSize;
        halfW = orthographicSize * aspect();
        return t->position() + t->right() * (ndcX * halfW) + t->up() * (ndcY * halfH) +
               t->forward() * viewport.z;
    }
    // The view widens with distance: 60 degrees at z 10 gives a half height of about 5.77. At z 0
    // every viewport point is the camera's position.
    halfH = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f) * viewport.z;
    halfW = halfH * aspect();
    return t->position() + t->right() * (ndcX * halfW) + t->up() * (ndcY * halfH) + t->forward() * viewport.z;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    Rect r = pixelRect();
    // Removes the rectangle's offset: with x 960 and width 960, pixel 1440 becomes 0.5. The
    // rectangle must have a width and height.
    return {(screen.x - r.x) / r.width, (screen.y - r.y) / r.height, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    Rect r = pixelRect();
    return {viewport.x * r.width + r.x, viewport.y * r.height + r.y, viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    if (orthographic) return Ray(nearPoint, transform()->forward());
    // Perspective rays fan out from the camera through the near plane, so nearClipPlane must not
    // be 0 or the direction vanishes.
    return Ray(nearPoint, nearPoint - transform()->position());
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace th
