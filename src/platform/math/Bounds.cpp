/*
 * Tests an axis-aligned box against points, other boxes and rays, working from its min and max
 * corners. Faces count as inside, so boxes that only touch intersect.
 */
#include "platform/math/Bounds.h"

#include <cmath>
#include <limits>

namespace th {

bool Bounds::Contains(Vector3 p) const {
    Vector3 mn = min(), mx = max();
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
}

bool Bounds::Intersects(const Bounds& b) const {
    Vector3 amn = min(), amx = max(), bmn = b.min(), bmx = b.max();
    return amn.x <= bmx.x && amx.x >= bmn.x && amn.y <= bmx.y && amx.y >= bmn.y && amn.z <= bmx.z &&
           amx.z >= bmn.z;
}

Vector3 Bounds::ClosestPoint(Vector3 p) const {
    return Vector3::Max(min(), Vector3::Min(max(), p));
}

float Bounds::SqrDistance(Vector3 p) const {
    return (ClosestPoint(p) - p).sqrMagnitude();
}

// Narrows the range of ray distances inside the box one axis at a time. A box spanning x 2 to 4,
// hit from x 0 along direction 1, gives 2; an origin inside gives 0. On a miss, distance is left
// unchanged.
bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    float tMin = 0.0f;
    float tMax = std::numeric_limits<float>::infinity();
    Vector3 mn = min(), mx = max();
    for (int axis = 0; axis < 3; ++axis) {
        float o = ray.origin[axis], d = ray.direction[axis];
        if (std::fabs(d) < 1e-12f) {
            if (o < mn[axis] || o > mx[axis]) return false;
            continue;
        }
        float t1 = (mn[axis] - o) / d;
        float t2 = (mx[axis] - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        tMin = std::fmax(tMin, t1);
        tMax = std::fmin(tMax, t2);
        if (tMin > tMax) return false;
    }
    distance = tMin;
    return true;
}

}  // namespace th
