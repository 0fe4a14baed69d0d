/*
 * Converts UI elements, world points and world boxes into screen pixels, and tests whether a pixel
 * lies inside the screen. World positions go through one projection helper, while UI elements use
 * their canvas's event camera.
 */
#include "autoplay/ScreenPoint.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/math/Bounds.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace th {

std::optional<Vector2> ScreenPoint::Of(const GameObject* go, const Camera* camera) {
    if (!go) return std::nullopt;
    if (const auto* rect = go->GetComponent<RectTransform>()) {
        // An element with a RectTransform but no canvas above it falls through and is treated as a
        // room object.
        if (const Canvas* canvas = go->GetComponentInParent<Canvas>(true)) {
            Vector3 corners[4];
            rect->GetWorldCorners(corners);
            // Corners 0 and 2 are diagonal opposites, so their average is the centre wherever the
            // pivot sits.
            const Vector3 centre = (corners[0] + corners[2]) * 0.5f;
            return RectTransformUtility::WorldToScreenPoint(canvas->eventCamera(), centre);
        }
    }
    if (!camera) return std::nullopt;
    return OfWorld(go->transform()->position(), camera);
}

Vector2 ScreenPoint::OfWorld(Vector3 world, const Camera* camera) {
    const Vector3 p = camera->WorldToScreenPoint(world);
    return Vector2(p.x, p.y);
}

void ScreenPoint::RectOf(const Bounds& box, const Camera* camera, Vector2& lowerLeft, Vector2& upperRight) {
    const Vector3 lo = box.min(), hi = box.max();
    // Starts inside out, so the first projected corner replaces both extremes.
    lowerLeft = Vector2(1e9f, 1e9f);
    upperRight = Vector2(-1e9f, -1e9f);
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the index choose low or high per axis: corner 5 (binary 101) is hi.x,
        // lo.y, hi.z.
        const Vector3 c((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
        const Vector2 p = OfWorld(c, camera);
        lowerLeft = Vector2(std::min(lowerLeft.x, p.x), std::min(lowerLeft.y, p.y));
        upperRight = Vector2(std::max(upperRight.x, p.x), std::max(upperRight.y, p.y));
    }
}

bool ScreenPoint::OnScreen(Vector2 at, float margin) {
    // Both limits are inclusive: on a width of 1080 with margin 1, x may run from 1 to 1079.
    return at.x >= margin && at.y >= margin && at.x <= static_cast<float>(Screen::width()) - margin &&
           at.y <= static_cast<float>(Screen::height()) - margin;
}

}  // namespace th
