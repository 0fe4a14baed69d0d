/*
 * Keeps the registered colliders in a dense array beside six parallel arrays of padded
 * axis-aligned bounds, and answers ray and box queries from them. Slot i of each array belongs to
 * the collider whose worldIndex_ is i, and adding, removing and clearing must keep that in step. A
 * query scans the flat bounds first, then filters by trigger flag and layer, and runs the exact
 * box test last. The queries do not synchronize here, so a caller that needs fresh poses runs
 * SyncAll beforehand.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace th {

namespace {

// The flat bounds are padded by this much (relative) so rounding never drops a grazing hit or a
// touching box before the exact test decides.
constexpr float kBoundsPadding = 1e-5f;
// Stands in for 1/0 in the bounds scan: large enough to put parallel slabs out of reach, finite so
// that 0 * it stays 0.
constexpr float kHugeInverse = 1e30f;

// For a ray with d = 0, a slab from -1 to 1 around the origin gives times -1e30 to 1e30 and
// restricts nothing, while a slab from 2 to 3 gives 2e30 to 3e30, far past where the ray leaves
// the other slabs.
float SafeInverse(float d) {
    float inv = 1.0f / d;
    if (!std::isfinite(inv) || std::fabs(inv) > kHugeInverse) inv = std::copysign(kHugeInverse, d);
    return inv;
}

}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
    // Never destroyed: colliders may still leave it while the engine tears down at process exit.
    static PhysicsWorld* world = [] {
        // The lambda runs once, on the first Get, so each hook is registered a single time.
        auto* w = new PhysicsWorld();
        Engine::AddFrameHook(
            Engine::Phase::EarlyUpdate, [w] { w->SyncAll(); }, true);
        Engine::AddResetHook([w] { w->Clear(); });
        return w;
    }();
    return *world;
}

void PhysicsWorld::Add(Collider* collider) {
    if (collider->worldIndex_ >= 0) return;
    collider->worldIndex_ = static_cast<int>(colliders_.size());
    colliders_.push_back(collider);
    // Placeholder values make the slot exist in all six arrays, since Store writes by index.
    // Synchronize must come before Store, which reads the synchronized box.
    for (auto* v : {&minX_, &minY_, &minZ_, &maxX_, &maxY_, &maxZ_})
        v->push_back(0.0f);
    collider->Synchronize();
    Store(colliders_.size() - 1);
}

void PhysicsWorld::Remove(Collider* collider) {
    int index = collider->worldIndex_;
    // A collider that is not held, or whose index points at another's slot, only has its index
    // reset; the arrays stay as they are.
    if (index < 0 || static_cast<size_t>(index) >= colliders_.size() || colliders_[index] != collider) {
        collider->worldIndex_ = -1;
        return;
    }
    size_t last = colliders_.size() - 1;
    // The last entry fills the gap, so nothing else shifts: with five colliders, removing index 1
    // moves index 4 into slot 1 and updates its worldIndex_. Removing the last one needs no move.
    if (static_cast<size_t>(index) != last) {
        colliders_[index] = colliders_[last];
        colliders_[index]->worldIndex_ = index;
        for (auto* v : {&minX_, &minY_, &minZ_, &maxX_, &maxY_, &maxZ_})
            (*v)[index] = (*v)[last];
    }
    colliders_.pop_back();
    for (auto* v : {&minX_, &minY_, &minZ_, &maxX_, &maxY_, &maxZ_})
        v->pop_back();
    collider->worldIndex_ = -1;
}

void PhysicsWorld::SyncAll() {
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = colliders_[i];
        if (!c->NeedsSync()) continue;
        // Synchronize also records the pose version and local box that NeedsSync compares, so an
        // unchanged collider is skipped next time. Store then has to follow, or the scan would use
        // the old bounds.
        c->Synchronize();
        Store(i);
    }
}

void PhysicsWorld::Clear() {
    // With the index at -1, a collider destroyed after the reset does not call Remove from its
    // destructor.
    for (Collider* c : colliders_)
        c->worldIndex_ = -1;
    colliders_.clear();
    for (auto* v : {&minX_, &minY_, &minZ_, &maxX_, &maxY_, &maxZ_})
        v->clear();
    autoSync_ = false;
    hitTriggers_ = true;
}

void PhysicsWorld::Store(size_t index) {
    Bounds b = colliders_[index]->syncedBox_.bounds();
    Vector3 mn = b.min(), mx = b.max();
    // The padding grows with the coordinates, as float rounding does: bounds centred at (100, 0,
    // 0) with extents of 1 each give 1e-5 * 103, about 0.001. The floor of 1 keeps some padding
    // near the origin.
    float pad =
        kBoundsPadding * std::fmax(1.0f, std::fmax(std::fabs(b.center.x),
                                                   std::fmax(std::fabs(b.center.y), std::fabs(b.center.z))) +
                                             b.extents.x + b.extents.y + b.extents.z);
    minX_[index] = mn.x - pad;
    minY_[index] = mn.y - pad;
    minZ_[index] = mn.z - pad;
    maxX_[index] = mx.x + pad;
    maxY_[index] = mx.y + pad;
    maxZ_[index] = mx.z + pad;
}

bool PhysicsWorld::Accepts(const Collider* collider, uint32_t layerMask) const {
    if (collider->isTrigger && !hitTriggers_) return false;
    int layer = collider->gameObject()->layer();
    // The range check comes before the shift, which is undefined for a negative count or one of 32
    // and more.
    return layer >= 0 && layer < 32 && ((layerMask >> layer) & 1u) != 0;
}

// Passes each exact hit to hitFound, whose return value becomes the distance limit for the rest of
// the scan. Raycast returns its best distance to narrow the search; RaycastAll returns maxDistance
// to keep it open.
template <class Found>
void PhysicsWorld::CastRay(const Ray& ray, float maxDistance, uint32_t layerMask, Found&& hitFound) {
    Ray unit;
    unit.origin = ray.origin;
    unit.direction = ray.direction.normalized();
    // Written as a negated comparison so that a NaN maxDistance is turned away too.
    if (unit.direction == Vector3::zero() || !(maxDistance >= 0.0f)) return;
    const float ox = unit.origin.x, oy = unit.origin.y, oz = unit.origin.z;
    const float ix = SafeInverse(unit.direction.x), iy = SafeInverse(unit.direction.y),
                iz = SafeInverse(unit.direction.z);
    float limit = maxDistance;
    auto exact = [&](size_t i) {
        Collider* c = colliders_[i];
        if (!Accepts(c, layerMask)) return;
        float distance = 0.0f;
        Vector3 normal;
        if (!c->syncedBox_.IntersectRay(unit, limit, distance, normal)) return;
        limit = hitFound(c, unit.GetPoint(distance), normal, distance);
    };
    // Slab test against the flat bounds, a block at a time so the compiler can run the lanes together;
    // only the boxes whose bounds the ray enters before the current limit get the exact test.
    constexpr size_t kBlock = 8;
    const size_t n = colliders_.size();
    size_t i = 0;
    for (; i + kBlock <= n; i += kBlock) {
        const float* mnx = &minX_[i];
        const float* mny = &minY_[i];
        const float* mnz = &minZ_[i];
        const float* mxx = &maxX_[i];
        const float* mxy = &maxY_[i];
        const float* mxz = &maxZ_[i];
        float nearT[kBlock];
        float farT[kBlock];
        for (size_t k = 0; k < kBlock; ++k) {
            float x1 = (mnx[k] - ox) * ix, x2 = (mxx[k] - ox) * ix;
            float y1 = (mny[k] - oy) * iy, y2 = (mxy[k] - oy) * iy;
            float z1 = (mnz[k] - oz) * iz, z2 = (mxz[k] - oz) * iz;
            // Clamping the entry to 0 rejects boxes behind the origin: along +x, a box from -3 to
            // -2 has exit -2, below entry 0. A box around the origin still passes, and the exact
            // test decides.
            nearT[k] =
                std::max(std::max(std::min(x1, x2), std::min(y1, y2)), std::max(std::min(z1, z2), 0.0f));
            farT[k] = std::min(std::min(std::max(x1, x2), std::max(y1, y2)), std::max(z1, z2));
        }
        unsigned entered = 0;
        for (size_t k = 0; k < kBlock; ++k)
            entered |= static_cast<unsigned>(nearT[k] <= farT[k] && nearT[k] <= limit) << k;
        // Bit k stands for collider i + k, so 0b101 tests the first and third. The bits were taken
        // with the limit from before this block; exact hands IntersectRay the current one, so a
        // nearer hit in the same block still counts.
        for (size_t k = 0; entered != 0; ++k, entered >>= 1)
            if (entered & 1u) exact(i + k);
    }
    // The remainder after the full blocks: with 19 colliders the blocks cover 0 to 15 and this
    // loop 16 to 18.
    for (; i < n; ++i) {
        float x1 = (minX_[i] - ox) * ix, x2 = (maxX_[i] - ox) * ix;
        float y1 = (minY_[i] - oy) * iy, y2 = (maxY_[i] - oy) * iy;
        float z1 = (minZ_[i] - oz) * iz, z2 = (maxZ_[i] - oz) * iz;
        float nearT =
            std::max(std::max(std::min(x1, x2), std::min(y1, y2)), std::max(std::min(z1, z2), 0.0f));
        float farT = std::min(std::min(std::max(x1, x2), std::max(y1, y2)), std::max(z1, z2));
        if (nearT <= farT && nearT <= limit) exact(i);
    }
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
    Collider* best = nullptr;
    Vector3 bestPoint, bestNormal;
    float bestDistance = 0.0f;
    CastRay(ray, maxDistance, layerMask, [&](Collider* c, Vector3 point, Vector3 normal, float distance) {
        // Equal distances keep the earlier collider.
        if (!best || distance < bestDistance) {
            best = c;
            bestPoint = point;
            bestNormal = normal;
            bestDistance = distance;
        }
        return bestDistance;
    });
    // On a miss the caller's hit is left untouched.
    if (!best) return false;
    hit.point = bestPoint;
    hit.normal = bestNormal;
    hit.distance = bestDistance;
    hit.collider = best;
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask) {
    std::vector<RaycastHit> hits;
    CastRay(ray, maxDistance, layerMask, [&](Collider* c, Vector3 point, Vector3 normal, float distance) {
        RaycastHit& h = hits.emplace_back();
        h.point = point;
        h.normal = normal;
        h.distance = distance;
        h.collider = c;
        return maxDistance;
    });
    // The scan runs in array order, not by distance; the stable sort keeps that order among equal
    // distances.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const OrientedBox& box, uint32_t layerMask) {
    std::vector<Collider*> found;
    const Bounds q = box.bounds();
    const Vector3 mn = q.min(), mx = q.max();
    const size_t n = colliders_.size();
    // The comparisons are strict and the stored bounds padded, so a box that merely touches the
    // query still reaches Overlaps, which counts touching as overlapping.
    for (size_t i = 0; i < n; ++i) {
        // Most boxes fail the first comparisons, so plain early-outs beat a branch-free block here.
        if (maxX_[i] < mn.x || minX_[i] > mx.x || maxZ_[i] < mn.z || minZ_[i] > mx.z || maxY_[i] < mn.y ||
            minY_[i] > mx.y)
            continue;
        Collider* c = colliders_[i];
        if (Accepts(c, layerMask) && OrientedBox::Overlaps(c->syncedBox_, box)) found.push_back(c);
    }
    return found;
}

}  // namespace th
