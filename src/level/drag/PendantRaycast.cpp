#include "level/drag/PendantRaycast.h"

#include "level/drag/CurrentLevelColliderManager.h"
#include "level/furniture/BaseFurniture.h"
#include "level/furniture/BaseFurnitureAnnimation.h"
#include "level/furniture/ObjType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/ComponentRegistry.h"

namespace th {

TH_COMPONENT(PendantRaycast, Left, Right, _initstate, model).Base<BaseFunitureRayCast>();

void PendantRaycast::Awake() {
    BaseFunitureRayCast::Awake();
    // Pendants are never turned by the fit search.
    _bDoRatateCheck = false;
    setType = _initstate;
}

FunitureMessage PendantRaycast::InitFunMessage(int32_t idx) {
    FunitureMessage message = BaseFunitureRayCast::InitFunMessage(idx);
    message.TypeState = static_cast<int32_t>(setType);
    return message;
}

void PendantRaycast::UpdByPutOBj(ObjType* objType) {
    if (!objType) {
        SetInitstate(setType);
        return;
    }
    if (objType->Type == th::Type::左墙) {
        SetInitstate(PendantType::left);
    } else if (objType->Type == th::Type::右墙) {
        SetInitstate(PendantType::right);
    }
}

void PendantRaycast::SetInitstate(PendantType side) {
    _initstate = side;
    Message.TypeState = static_cast<int32_t>(side);
    // Modelled for a wall, the piece keeps its startup rotation there and turns by the difference of
    // the two walls' turns on the other.
    const float base = setType == PendantType::right ? -90.0f : 0.0f;
    const float angle = side == PendantType::right ? base + Right : base + Left + 90.0f;
    transform()->SetRotation(GetSetRotation() * Quaternion::Euler(0.0f, angle, 0.0f));
    Message.SaveTrans(transform());
}

}  // namespace th
