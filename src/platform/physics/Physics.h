#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/LayerMask.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"

namespace th {

class Collider;

// Queries against the enabled colliders of every loaded scene.
//
// Poses: the queries see each collider as of its last synchronization. SyncTransforms brings every
// collider whose transform moved (or whose centre or size changed) up to date; the world also does so
// once at the start of every frame, and a collider is synchronized when it becomes enabled. The game
// calls SyncTransforms after moving or turning a piece and before it queries; with
// SetAutoSyncTransforms(true) every query synchronizes first instead (at the cost of a scan).
//
// Layer masks hold one bit per object layer (LayerMask::GetMask). Disabled colliders, and colliders of
// inactive objects, are never found.
class Physics {
public:
    static void SyncTransforms();
    static bool autoSyncTransforms();
    static void SetAutoSyncTransforms(bool on);  // default off
    // Whether world queries find trigger colliders (default on).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);

    // The closest collider the ray enters within maxDistance. A collider the ray starts inside is not
    // hit (the ray may still hit others beyond). `hit.normal` is the outward normal of the face entered.
    // Equal distances go to the collider registered first.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        uint32_t layerMask = LayerMask::Everything);
    static bool Raycast(const Ray& ray, float maxDistance = Mathf::Infinity,
                        uint32_t layerMask = LayerMask::Everything);
    // Every collider the ray enters within maxDistance, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                              uint32_t layerMask = LayerMask::Everything);

    // Every collider overlapping the box (centre, half extents, orientation), by the exact
    // separating-axis test; touching the box's boundary counts as overlapping. The order is the world's
    // registration order and carries no meaning.
    static std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents,
                                             Quaternion orientation = Quaternion::identity(),
                                             uint32_t layerMask = LayerMask::Everything);

    // Whether the two colliders' shapes penetrate when placed at the given world poses, and if so the unit
    // direction that moves `a` out of `b` and the depth along it. The poses replace the transforms' world
    // position and rotation (each collider's centre offset turns with its given rotation); sizes use the
    // transforms' current lossy scale and the colliders' current centre and size, so nothing needs to be
    // synchronized. Axis-aligned contacts report exact axis directions (e.g. exactly (0, 1, 0)).
    // Shapes overlapping by no more than float noise only touch: false. A disabled collider, or one on an
    // inactive object, never penetrates. On false, direction is zero and distance 0.
    static bool ComputePenetration(const Collider* a, Vector3 positionA, Quaternion rotationA,
                                   const Collider* b, Vector3 positionB, Quaternion rotationB,
                                   Vector3& direction, float& distance);
};

}  // namespace th
