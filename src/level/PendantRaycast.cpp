/*
 * Sets up a pendant piece on waking: it is exempt from the turning check and starts with the set
 * type configured in _initstate.
 */
#include "level/PendantRaycast.h"

#include "level/BaseFurniture.h"
#include "level/BaseFurnitureAnnimation.h"
#include "level/CurrentLevelColliderManager.h"
#include "level/ObjType.h"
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
    // Assigned after the base Awake, so the configured value has the last word.
    setType = _initstate;
}

}  // namespace th
