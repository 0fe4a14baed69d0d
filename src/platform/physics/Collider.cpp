#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"

namespace th {

namespace {

bool SameBits(Vector3 a, Vector3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Bitwise alike, so that any edit of the centre or size, however small, is picked up.
bool Same(const Collider::LocalBox& a, const Collider::LocalBox& b) {
    return SameBits(a.center, b.center) && SameBits(a.size, b.size);
}

// The transform's world scale along its own axes, walked up the hierarchy: each local axis, turned into
// the parent's frame, is stretched by the parent's world scale (negative where the parent mirrors it).
// Plain and right-angle hierarchies stay exact, where unrotating the world matrix leaves rounding.
Vector3 WorldScale(const Transform* t) {
    Vector3 scale = t->localScale();
    const Transform* parent = t->parent();
    if (!parent) return scale;
    Vector3 parentScale = WorldScale(parent);
    Vector3 axes[3];
    OrientedBox::AxesOf(t->localRotation(), axes);
    for (int i = 0; i < 3; ++i) {
        Vector3 stretched = Vector3::Scale(parentScale, axes[i]);
        float length = stretched.magnitude();
        scale[i] *= Vector3::Dot(stretched, axes[i]) < 0.0f ? -length : length;
    }
    return scale;
}

}  // namespace

Collider::~Collider() {
    // Objects torn down without OnDisable (engine reset, process exit) still leave the world.
    if (worldIndex_ >= 0) PhysicsWorld::Get().Remove(this);
}

void Collider::OnEnable() {
    PhysicsWorld::Get().Add(this);
}

void Collider::OnDisable() {
    PhysicsWorld::Get().Remove(this);
}

Bounds Collider::bounds() const {
    PhysicsWorld& world = PhysicsWorld::Get();
    if (world.autoSync()) world.SyncAll();
    if (!isInWorld()) return Bounds();
    return syncedBox_.bounds();
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    PhysicsWorld& world = PhysicsWorld::Get();
    if (world.autoSync()) world.SyncAll();
    if (!isInWorld()) return false;
    Ray unit;
    unit.origin = ray.origin;
    unit.direction = ray.direction.normalized();
    if (unit.direction == Vector3::zero()) return false;
    float distance = 0.0f;
    Vector3 normal;
    if (!syncedBox_.IntersectRay(unit, maxDistance, distance, normal)) return false;
    hit.point = unit.GetPoint(distance);
    hit.normal = normal;
    hit.distance = distance;
    hit.collider = this;
    return true;
}

OrientedBox Collider::BoxAt(Vector3 position, Quaternion rotation) const {
    LocalBox shape = localBox();
    return OrientedBox::FromPose(position, rotation, WorldScale(transform()), shape.center, shape.size);
}

void Collider::Synchronize() {
    const Transform* t = gameObject()->transform();
    syncedPoseVersion_ = t->poseVersion();
    syncedLocalBox_ = localBox();
    syncedBox_ = OrientedBox::FromPose(t->position(), t->rotation(), WorldScale(t), syncedLocalBox_.center,
                                       syncedLocalBox_.size);
}

bool Collider::NeedsSync() const {
    return gameObject()->transform()->poseVersion() != syncedPoseVersion_ ||
           !Same(localBox(), syncedLocalBox_);
}

}  // namespace th
