/*
 * Picks a screen point to press by laying a net over the collider's projected box and casting the
 * pick ray through each point. A point counts only when it is on the screen and its ray reports
 * this very collider.
 */
#include "autoplay/PieceTap.h"

#include "autoplay/ScreenPoint.h"
#include "level/drag/Raycaster.h"
#include "platform/math/Bounds.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"

namespace th {

std::optional<Vector2> PieceTap::On(const Collider& collider, const Camera& camera, int grid) {
    const Bounds box = collider.bounds();
    Vector2 lowerLeft, upperRight;
    ScreenPoint::RectOf(box, &camera, lowerLeft, upperRight);
    const float x0 = lowerLeft.x, y0 = lowerLeft.y, x1 = upperRight.x, y1 = upperRight.y;
    const Vector2 middle = ScreenPoint::OfWorld(box.center, &camera);
    std::optional<Vector2> best;
    Raycaster ray;
    for (int i = 0; i <= grid; ++i) {
        for (int j = 0; j <= grid; ++j) {
            // Both ends are included, so grid 7 tries 8 x 8 = 64 points, border too; grid must be
            // at least 1 to divide by.
            const Vector2 p(x0 + (x1 - x0) * static_cast<float>(i) / static_cast<float>(grid),
                            y0 + (y1 - y0) * static_cast<float>(j) / static_cast<float>(grid));
            if (!ScreenPoint::OnScreen(p, 1.0f)) continue;
            ray.Ray = camera.ScreenPointToRay(Vector3(p.x, p.y, 0.0f));
            if (!ray.BeginRaycast() || ray.RaycastHitRasult.collider.get() != &collider) continue;
            // Strictly nearer replaces the best, so on a tie the earlier point stays.
            if (!best || (p - middle).sqrMagnitude() < (*best - middle).sqrMagnitude()) best = p;
        }
    }
    return best;
}

}  // namespace th
