#pragma once

#include "platform/math/Bounds.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"

namespace th {

// A box in world space: centre, three orthonormal axes and the half size along each. The geometry behind
// every collider query (ray casts, overlap tests, penetration).
struct OrientedBox {
    Vector3 center;
    Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};  // orthonormal, right-handed
    Vector3 extents;  // half sizes along axes[0..2], never negative

    OrientedBox() = default;
    OrientedBox(Vector3 c, Vector3 halfExtents, Quaternion rotation);

    // The box of a local centre/size under a pose: the scale applies to centre and size (a negative scale
    // mirrors the centre and counts by its absolute value for the size), then rotation, then position.
    static OrientedBox FromPose(Vector3 position, Quaternion rotation, Vector3 scale, Vector3 localCenter,
                                Vector3 localSize);

    // The unit axes of a rotation. An identity rotation gives the exact world axes, and components
    // within float noise of zero are snapped so that right-angle turns give exact axes too: the game
    // compares separation directions with world up for equality.
    static void AxesOf(Quaternion rotation, Vector3 out[3]);

    // The smallest axis-aligned box holding this one.
    Bounds bounds() const;

    // The ray's entry into the box within [0, maxDistance]: distance and the outward normal of the face
    // entered. A ray starting inside the box (or exactly on a face, pointing out) reports no hit.
    bool IntersectRay(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const;

    // Separating-axis test; boxes that only touch count as overlapping.
    static bool Overlaps(const OrientedBox& a, const OrientedBox& b);

    // The smallest translation that separates a from b: `direction` (unit) moves a out of b by `distance`.
    // Face axes win over edge axes, and earlier axes (a's faces, then b's) over later ones, unless the
    // later one is shorter by more than float noise, so axis-aligned contacts give exact axis directions.
    // Centres level along the chosen axis give the axis itself. Boxes overlapping by no more than float
    // noise are touching, not penetrating: false.
    static bool Penetration(const OrientedBox& a, const OrientedBox& b, Vector3& direction, float& distance);
};

}  // namespace th
