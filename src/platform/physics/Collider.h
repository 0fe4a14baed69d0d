#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/math/Bounds.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"
#include "platform/physics/OrientedBox.h"

namespace th {

struct RaycastHit;

// A shape the physics queries see. While active and enabled a collider is part of the physics world;
// its layer is its object's layer. The world sees the collider's pose (its transform's position,
// rotation and lossy scale, and the collider's own centre and size) as of the last synchronization:
// Physics::SyncTransforms, the automatic one at the start of every frame, or the moment the collider
// becomes enabled. Moving a piece and querying in the same frame therefore needs SyncTransforms first
// (or Physics::SetAutoSyncTransforms(true)).
class Collider : public Behaviour {
public:
    // Every collider shape is a box in its transform's local space (before scale).
    struct LocalBox {
        Vector3 center;
        Vector3 size;
    };

    // Triggers are hit by the world queries unless Physics::SetQueriesHitTriggers(false).
    bool isTrigger = false;

    Collider() = default;
    Collider(const Collider& other) : Behaviour(other), isTrigger(other.isTrigger) {}
    Collider& operator=(const Collider&) = delete;
    ~Collider() override;

    // World axis-aligned bounds of the synchronized pose; empty bounds (all zero) while the collider is
    // not part of the world (disabled or inactive).
    Bounds bounds() const;

    // Casts against this collider alone (its synchronized pose), whatever its layer or trigger flag.
    // A disabled collider is never hit; neither is a ray that starts inside it.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity);

    // The world box of the collider as the world currently sees it (synchronized pose).
    const OrientedBox& worldBox() const { return syncedBox_; }

    // The box this collider would cover with its transform at the given world position and rotation,
    // from the current centre, size and lossy scale (nothing is synchronized or moved).
    OrientedBox BoxAt(Vector3 position, Quaternion rotation) const;

    // Whether the physics world holds this collider now.
    bool isInWorld() const { return worldIndex_ >= 0; }

protected:
    virtual LocalBox localBox() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    bool receivesUpdates() const override { return false; }

private:
    friend class PhysicsWorld;

    // Recomputes the world box from the live transform and shape.
    void Synchronize();
    // Whether the transform moved or the shape changed since the last synchronization.
    bool NeedsSync() const;

    OrientedBox syncedBox_;
    uint64_t syncedPoseVersion_ = 0;
    LocalBox syncedLocalBox_;
    int worldIndex_ = -1;
};

}  // namespace th
