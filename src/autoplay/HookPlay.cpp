#include "autoplay/HookPlay.h"

#include <cstddef>

#include "level/drag/BaseFunitureRayCast.h"
#include "level/furniture/HookObjType.h"

namespace th {

bool HookPlay::IsFull(const ObjType& surface, const BaseFunitureRayCast& piece) {
    const auto* hooks = dynamic_cast<const HookObjType*>(&surface);
    if (!hooks || hooks->SlotOf(&piece) >= 0) return false;
    const int32_t free = hooks->GetEmptIdx();
    // A free entry without its hook point hangs nothing either.
    return free < 0 || static_cast<size_t>(free) >= hooks->B_HootPoints.size() ||
           !hooks->B_HootPoints[static_cast<size_t>(free)];
}

}  // namespace th
