/*
 * Hangs pieces on a surface's hooks, one piece to a hook. Entry i of LstPuts holds the piece on
 * hook point i, and null there means the hook is free. PutFurniture picks a slot and poses the
 * piece but does not write the slot itself; OnFuniturePut fills it and OnFunitureLevel empties it.
 */
#include "level/furniture/HookObjType.h"

#include "level/drag/BaseFunitureRayCast.h"
#include "level/drag/CurrentLevelColliderManager.h"
#include "level/furniture/BaseFurniture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/ComponentRegistry.h"

namespace th {

TH_COMPONENT(HookObjType, B_HootPoints, LstPuts).Base<ObjType>();

void HookObjType::OnFuniturePut(BaseFunitureRayCast* funitureRayCast) {
    ObjType::OnFuniturePut(funitureRayCast);
    // A repeated put changes nothing, so one piece never takes two hooks.
    if (SlotOf(funitureRayCast) >= 0) return;
    // A piece that hangs on a free hook already (restored when the level reopens, in the order of
    // the level's pieces rather than the order they were hung) keeps that hook; any other piece
    // takes the first free one.
    int32_t free = HangingSlot(funitureRayCast);
    if (free < 0) free = GetEmptIdx();
    if (free >= 0) LstPuts[static_cast<size_t>(free)] = funitureRayCast;
}

int32_t HookObjType::HangingSlot(const BaseFunitureRayCast* funitureRay) const {
    if (!funitureRay) return -1;
    const Transform* hang =
        funitureRay->HookNode ? funitureRay->HookNode->transform() : funitureRay->transform();
    // The two lists may differ in length, so the search stops at the shorter.
    for (size_t i = 0; i < LstPuts.size() && i < B_HootPoints.size(); ++i) {
        if (LstPuts[i] || !B_HootPoints[i]) continue;
        if (Vector3::Distance(B_HootPoints[i]->transform()->position(), hang->position()) <= kOnHook)
            return static_cast<int32_t>(i);
    }
    return -1;
}

void HookObjType::OnFunitureLevel(BaseFunitureRayCast* funitureRayCast) {
    ObjType::OnFunitureLevel(funitureRayCast);
    int32_t slot = SlotOf(funitureRayCast);
    // The other pieces keep their indices, since these tie them to their hooks.
    if (slot >= 0) LstPuts[static_cast<size_t>(slot)] = nullptr;
}

int32_t HookObjType::GetEmptIdx() const {
    for (size_t i = 0; i < LstPuts.size(); ++i) {
        if (!LstPuts[i]) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t HookObjType::SlotOf(const BaseFunitureRayCast* funitureRay) const {
    if (!funitureRay) return -1;
    for (size_t i = 0; i < LstPuts.size(); ++i) {
        if (LstPuts[i].get() == funitureRay) return static_cast<int32_t>(i);
    }
    return -1;
}

bool HookObjType::PutFurniture(BaseFunitureRayCast* funitureRay, const Ray& ray) {
    RaycastHit hit;
    if (!collider || !collider->Raycast(ray, hit, Mathf::Infinity)) return false;
    // The turn comes before the hang point is measured; turning afterwards could swing that point
    // off the hook.
    funitureRay->HookRotate(this);

    int32_t slot = SlotOf(funitureRay);
    if (slot < 0) slot = GetEmptIdx();
    // GetEmptIdx looks at LstPuts alone, so its index can lie past the hook points: with three
    // slots and two points, slot 2 is refused here.
    if (slot < 0 || static_cast<size_t>(slot) >= B_HootPoints.size() ||
        !B_HootPoints[static_cast<size_t>(slot)]) {
        return false;
    }

    // Hang the piece so that its hang point sits exactly on the hook point.
    Vector3 hookPoint = B_HootPoints[static_cast<size_t>(slot)]->transform()->position();
    funitureRay->setPosion(hookPoint);
    // With the hook at height 2.0 and the hang point 0.3 above the piece's origin, the first move
    // puts the hang point at 2.3 and this one lowers the origin to 1.7.
    if (funitureRay->HookNode) {
        Vector3 hangPoint = funitureRay->HookNode->transform()->position();
        funitureRay->setPosion(funitureRay->transform()->position() + (hookPoint - hangPoint));
    }
    funitureRay->HitPoint = funitureRay->transform()->position();
    funitureRay->OnConfirePos(this);
    funitureRay->SetIsVirtualFuniture(false);
    return true;
}

}  // namespace th
