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

}  // namespace th
