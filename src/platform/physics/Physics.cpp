/*
 * Static entry points that forward to the single PhysicsWorld. Ray casts and OverlapBox reach it
 * through SyncedWorld, so with auto-sync on they first bring changed colliders up to date, and
 * otherwise they see the poses of the last synchronization. ComputePenetration goes around the
 * world: it builds both boxes from the poses it is given and compares just those two.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/Collider.h"
#include "platform/physics/OrientedBox.h"
#include "platform/physics/PhysicsWorld.h"

namespace th {

namespace {

PhysicsWorld& SyncedWorld() {
    PhysicsWorld& world = PhysicsWorld::Get();
    if (world.autoSync()) world.SyncAll();
    return world;
}

}  // namespace

void Physics::SyncTransforms() {
    PhysicsWorld::Get().SyncAll();
}

bool Physics::autoSyncTransforms() {
    return PhysicsWorld::Get().autoSync();
}

void Physics::SetAutoSyncTransforms(bool on) {
    PhysicsWorld::Get().SetAutoSync(on);
}

bool Physics::queriesHitTriggers() {
    return PhysicsWorld::Get().hitTriggers();
}

void Physics::SetQueriesHitTriggers(bool on) {
    PhysicsWorld::Get().SetHitTriggers(on);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
    return SyncedWorld().Raycast(ray, hit, maxDistance, layerMask);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask) {
    RaycastHit hit;
    return SyncedWorld().Raycast(ray, hit, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask) {
    return SyncedWorld().RaycastAll(ray, maxDistance, layerMask);
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                           uint32_t layerMask) {
    // The OrientedBox constructor takes absolute values, so half extents of (-1, 2, 1) query the
    // same box as (1, 2, 1).
    return SyncedWorld().OverlapBox(OrientedBox(center, halfExtents, orientation), layerMask);
}

bool Physics::ComputePenetration(const Collider* a, Vector3 positionA, Quaternion rotationA,
                                 const Collider* b, Vector3 positionB, Quaternion rotationB,
                                 Vector3& direction, float& distance) {
    // Cleared before the early return, because Penetration writes its outputs only when it returns
    // true.
    direction = Vector3::zero();
    distance = 0.0f;
    if (!a || !b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) return false;
    return OrientedBox::Penetration(a->BoxAt(positionA, rotationA), b->BoxAt(positionB, rotationB), direction,
                                    distance);
}

}  // namespace th
