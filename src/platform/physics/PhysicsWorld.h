#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Ray.h"
#include "platform/physics/OrientedBox.h"
#include "platform/physics/RaycastHit.h"

namespace th {

class Collider;

// The enabled colliders and their synchronized world boxes, behind the Physics queries. Axis-aligned
// bounds are kept in flat arrays so that a query scans them quickly before the exact box tests.
// Registration order is kept until a collider leaves (the last one then takes its place).
class PhysicsWorld {
public:
    static PhysicsWorld& Get();

    void Add(Collider* collider);
    void Remove(Collider* collider);
    void SyncAll();
    size_t count() const { return colliders_.size(); }

    bool autoSync() const { return autoSync_; }
    void SetAutoSync(bool on) { autoSync_ = on; }
    bool hitTriggers() const { return hitTriggers_; }
    void SetHitTriggers(bool on) { hitTriggers_ = on; }

    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask);
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask);
    std::vector<Collider*> OverlapBox(const OrientedBox& box, uint32_t layerMask);

    // Forgets every collider and restores the default settings (engine reset).
    void Clear();

private:
    PhysicsWorld() = default;

    void Store(size_t index);
    bool Accepts(const Collider* collider, uint32_t layerMask) const;
    // Calls hitFound(collider, point, normal, distance) for every collider the ray enters within the limit;
    // hitFound returns the limit for the rest of the scan (maxDistance to begin with).
    template <class Found>
    void CastRay(const Ray& ray, float maxDistance, uint32_t layerMask, Found&& hitFound);

    std::vector<Collider*> colliders_;
    std::vector<float> minX_, minY_, minZ_, maxX_, maxY_, maxZ_;  // slightly padded world bounds
    bool autoSync_ = false;
    bool hitTriggers_ = true;
};

}  // namespace th
