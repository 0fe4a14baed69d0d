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
    if (SlotOf(funitureRayCast) >= 0) return;
    int32_t free = GetEmptIdx();
    if (free >= 0) LstPuts[static_cast<size_t>(free)] = funitureRayCast;
}

void HookObjType::OnFunitureLevel(BaseFunitureRayCast* funitureRayCast) {
    ObjType::OnFunitureLevel(funitureRayCast);
    int32_t slot = SlotOf(funitureRayCast);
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
    funitureRay->HookRotate(this);

    int32_t slot = SlotOf(funitureRay);
    if (slot < 0) slot = GetEmptIdx();
    if (slot < 0 || static_cast<size_t>(slot) >= B_HootPoints.size() ||
        !B_HootPoints[static_cast<size_t>(slot)]) {
        return false;
    }

    // Hang the piece so that its hang point sits exactly on the hook point.
    Vector3 hookPoint = B_HootPoints[static_cast<size_t>(slot)]->transform()->position();
    funitureRay->setPosion(hookPoint);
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
