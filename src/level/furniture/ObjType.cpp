/*
 * Lands a dragged piece on a surface and keeps the list of pieces standing there. PutFurniture
 * drives the landing: AttactPanle finds the contact point and fits the piece between the side
 * planes, the piece then judges the spot, and only after that is it snapped and confirmed. The
 * fitting helpers work on candidate positions passed by reference, while the piece's rotation is
 * read live from its collider. The piece may already have been moved when a landing fails, so
 * false does not mean that nothing changed.
 */
#include "level/furniture/ObjType.h"

#include <algorithm>
#include "level/drag/CurrentLevelColliderManager.h"

#include "level/drag/BaseFunitureRayCast.h"
#include "level/drag/PendantRaycast.h"
#include "level/furniture/BaseFurniture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/ComponentRegistry.h"

namespace th {

TH_COMPONENT(ObjType, dir, ObjTypeId, Type, _colliderManager, AttractionplanesColloder, collider, PutDummy);

namespace {

// A side plane pushes only when it sinks into the piece by at least this much.
constexpr float kPushDepth = 0.01f;
// A side plane refuses a piece standing still when it sinks in deeper than this.
constexpr float kAttachDepth = 0.01f;

}  // namespace

bool ObjType::ColloderState() const {
    return collider && collider->enabled();
}

void ObjType::SetColloderState(bool enabled) {
    if (collider) collider->SetEnabled(enabled);
}

Collider* ObjType::GetCollider() const {
    return collider.get();
}

BoxCollider* ObjType::GetBoxCollider() const {
    return dynamic_cast<BoxCollider*>(collider.get());
}

Collider* ObjType::GetPlaceCollider() const {
    if (Type == th::Type::左墙 || Type == th::Type::右墙) return collider.get();
    if (AttractionplanesColloder.empty()) return nullptr;
    return AttractionplanesColloder.back().get();
}

void ObjType::OnFunitureLevel(BaseFunitureRayCast* funitureRayCast) {
    BaseFurniture* piece = funitureRayCast ? funitureRayCast->Furniture.get() : nullptr;
    auto at = std::find_if(lstPutFurnitures.begin(), lstPutFurnitures.end(),
                           [piece](const Ptr<BaseFurniture>& p) { return p.get() == piece; });
    // Erasing in place keeps the put order of the pieces that remain.
    if (at != lstPutFurnitures.end()) lstPutFurnitures.erase(at);
}

void ObjType::OnFuniturePut(BaseFunitureRayCast* funitureRayCast) {
    BaseFurniture* piece = funitureRayCast ? funitureRayCast->Furniture.get() : nullptr;
    bool listed = std::any_of(lstPutFurnitures.begin(), lstPutFurnitures.end(),
                              [piece](const Ptr<BaseFurniture>& p) { return p.get() == piece; });
    if (!listed) lstPutFurnitures.emplace_back(piece);
}

bool ObjType::NeverConfirms(th::Type kind) {
    return kind == th::Type::收纳箱子 || kind == th::Type::吸附 || kind == th::Type::出纳箱子;
}

bool ObjType::PutFurniture(BaseFunitureRayCast* funitureRay, const Ray& ray) {
    // HitPoint is passed by reference and is overwritten even on failure; a ray that misses the
    // surface leaves it at zero.
    if (!AttactPanle(ray, funitureRay, funitureRay->HitPoint)) return false;
    funitureRay->setPosion(funitureRay->HitPoint);
    // Moving a transform does not by itself update the physics world, so it is synced before the
    // placement test.
    Physics::SyncTransforms();
    if (!funitureRay->CheckFuniturePut(this, funitureRay->HitPoint)) return false;
    // Tested this late on purpose of order: on these kinds the piece has already been moved to the
    // contact point and checked, but it is neither snapped nor confirmed.
    if (NeverConfirms(Type)) return false;
    funitureRay->AttachToNearst(this, funitureRay->HitPoint);
    funitureRay->OnConfirePos(this);
    funitureRay->SetIsVirtualFuniture(false);
    return true;
}

bool ObjType::CheckAttachCollider(const BaseFunitureRayCast* funiture) const {
    const Collider* own = funiture->Boxcollider.get();
    const Transform* piece = funiture->transform();
    for (const Ptr<Collider>& plane : AttractionplanesColloder) {
        if (!plane) continue;
        Vector3 direction;
        float depth = 0.0f;
        const Transform* t = plane->transform();
        if (Physics::ComputePenetration(plane.get(), t->position(), t->rotation(), own, piece->position(),
                                        piece->rotation(), direction, depth) &&
            depth > kAttachDepth) {
            return false;
        }
    }
    return true;
}

bool ObjType::CheckAttachCollider(const BaseFunitureRayCast* funiture, Vector3& pos, Quaternion extraRotation,
                                  bool& pushed) const {
    // Planes 0 and 1 form one opposite pair, 2 and 3 the other, so their order in the list
    // matters. Further planes take no part in this fit.
    if (AttractionplanesColloder.size() < 4) return false;
    // Work on a copy, so that a failure in the second pair does not leave the caller with half a
    // correction. The flag `pushed` has no such copy and may be set even when the fit fails.
    Vector3 fitted = pos;
    if (!CheckOpSide(AttractionplanesColloder[0].get(), AttractionplanesColloder[1].get(), funiture, fitted,
                     extraRotation, pushed)) {
        return false;
    }
    if (!CheckOpSide(AttractionplanesColloder[2].get(), AttractionplanesColloder[3].get(), funiture, fitted,
                     extraRotation, pushed)) {
        return false;
    }
    pos = fitted;
    return true;
}

bool ObjType::CheckOpSide(const Collider* a, const Collider* b, const BaseFunitureRayCast* funiture,
                          Vector3& pos, Quaternion extraRotation, bool& pushed) const {
    // b is tested at the position a has already corrected. With sides at 0 and 1.0 and a piece 1.2
    // wide centred at 0.5, a pushes it to span 0 to 1.2, b then sinks in by 0.2, and the fit
    // fails.
    bool pushedByA = CheckHitPosPenat(a, funiture, pos, extraRotation, pushed);
    bool pushedByB = CheckHitPosPenat(b, funiture, pos, extraRotation, pushed);
    // Touching both sides: the piece is wider than the surface between them.
    if (pushedByA && pushedByB) return false;
    // Pushed back by b onto a: it does not fit either.
    if (pushedByB && CheckHitPosPenat(a, funiture, pos, extraRotation, pushed)) return false;
    return true;
}

bool ObjType::CheckHitPosPenat(const Collider* plane, const BaseFunitureRayCast* funiture, Vector3& pos,
                               Quaternion extraRotation, bool& pushed) const {
    const Collider* own = funiture->Boxcollider.get();
    // A missing plane counts as no contact, so that side does not limit the piece.
    if (!plane || !own) return false;
    const Transform* t = plane->transform();
    Vector3 direction;
    float depth = 0.0f;
    Quaternion rotation = own->transform()->rotation() * extraRotation;
    if (!Physics::ComputePenetration(plane, t->position(), t->rotation(), own, pos, rotation, direction,
                                     depth) ||
        depth < kPushDepth) {
        return false;
    }
    // The direction is the way the plane would move to come free, so the piece goes the opposite
    // way by the full depth.
    pos -= direction * depth;
    pushed = true;
    return true;
}

bool ObjType::AttactPanle(const Ray& ray, BaseFunitureRayCast* funiture, Vector3& hitPosion) {
    RaycastHit hit;
    if (!collider || !collider->Raycast(ray, hit, Mathf::Infinity)) {
        hitPosion = Vector3::zero();
        return false;
    }
    hitPosion = hit.point;

    // Lift the piece clear of the surface. Only pendants may be pushed sideways or downwards.
    Vector3 direction;
    float depth = 0.0f;
    const Transform* surface = collider->transform();
    const Transform* piece = funiture->transform();
    if (Physics::ComputePenetration(collider.get(), surface->position(), surface->rotation(),
                                    funiture->Boxcollider.get(), hitPosion, piece->rotation(), direction,
                                    depth)) {
        // The direction belongs to the surface: straight down means the piece is lifted straight
        // up. At 90 degrees or more the piece would have to move sideways or down.
        if (Vector3::Angle(direction, Vector3::down()) >= 90.0f && !dynamic_cast<PendantRaycast*>(funiture)) {
            return false;
        }
        hitPosion -= direction * depth;
    }
    // With no side plane, or a single one, there are no opposite sides to fit between and contact
    // is enough. From two planes on the fit below decides, and it needs four.
    if (AttractionplanesColloder.size() < 2) return true;

    funiture->setPosion(hitPosion);
    Physics::SyncTransforms();

    Vector3 unturned = hitPosion;
    bool pushedUnturned = false;
    bool fitsUnturned = CheckAttachCollider(funiture, unturned, Quaternion::identity(), pushedUnturned);
    // No turn is tried when the piece does not ask for one or is already turned; the unturned fit
    // is then final.
    if (!funiture->doRotateCheck() || funiture->IsTurned()) {
        hitPosion = unturned;
        return fitsUnturned;
    }

    Vector3 turned = hitPosion;
    float lift = 0.0f;
    // This turns the piece itself, which is how the second fit sees the new rotation although its
    // extra rotation is identity. `before` undoes the turn, so each path below that rejects it
    // must hand it back.
    Vector3 before = funiture->DoFunitureRotate(lift);
    bool pushedTurned = false;
    bool fitsTurned = CheckAttachCollider(funiture, turned, Quaternion::identity(), pushedTurned);
    // The lift is added after the fit, so the side planes are tested at the height of the unturned
    // piece.
    turned.y += lift;

    // The turn is kept only when it fits without a push the unturned piece needed, or when only the
    // turned piece fits.
    if (fitsUnturned && fitsTurned && pushedUnturned && !pushedTurned) {
        hitPosion = turned;
        return true;
    }
    // The unturned pose wins the remaining ties: if neither pose was pushed, or both were, the
    // piece is turned back.
    if (fitsUnturned) {
        funiture->DoFunitureRoateBack(before);
        hitPosion = unturned;
        return true;
    }
    if (fitsTurned) {
        hitPosion = turned;
        return true;
    }
    // Neither pose fits. The turn is undone, and hitPosion keeps the contact point found before
    // the side planes were tried.
    funiture->DoFunitureRoateBack(before);
    return false;
}

}  // namespace th
