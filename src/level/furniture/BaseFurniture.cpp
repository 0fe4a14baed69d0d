/*
 * Answers for the piece as a whole, handing the star question to its rules along with the surface
 * its drag component currently reports. Without a surface or rules the answer is false and the
 * star set stays untouched.
 */
#include "level/furniture/BaseFurniture.h"

#include <string>
#include "level/furniture/BaseFurnitureAnnimation.h"

#include "config/DragConfig.h"
#include "level/drag/BaseFunitureRayCast.h"
#include "level/furniture/BaseFurnitureRules.h"
#include "level/furniture/ObjType.h"
#include "platform/core/GameObject.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"

namespace th {

// The drag tuning is a data asset the scene files cannot name yet: pieces use the defaults.
TH_COMPONENT(BaseFurniture, ActiveOnGameBegin, RayCast, Rules, Annimation, isFirstPutFromOrigriBox, Id);

bool BaseFurniture::PlaceAddStar() {
    ObjType* surface = RayCast ? RayCast->CurrentPutObj() : nullptr;
    if (!surface) {
        Debug::LogError(gameObject()->name() + "putobj is null");
        return false;
    }
    if (!Rules) return false;
    // False only silences the HUD effect; the star set is still updated by this call.
    return Rules->JudgeAddStar(surface, false);
}

void BaseFurniture::BeStoragebox() {
    Debug::Log("道具被收纳了");
    gameObject()->SetActive(false);
}

const DragConfig& BaseFurniture::DragSettings() const {
    return Config ? *Config : DefaultConfig();
}

// Built on the first call and shared by the pieces without a Config.
const DragConfig& BaseFurniture::DefaultConfig() {
    static const DragConfig defaults;
    return defaults;
}

}  // namespace th
