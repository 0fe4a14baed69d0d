#pragma once

#include <cstdint>

#include "level/drag/BaseFunitureRayCast.h"
#include "platform/core/Ptr.h"
#include "platform/scene/EnumNames.h"

namespace th {

class Transform;

// A wall hanging. It is the one piece a surface may push sideways or downwards onto a wall, and the
// placement test never turns or nudges it.
class PendantRaycast : public BaseFunitureRayCast {
public:
    enum class PendantType : int32_t { left = 0, right = 1 };  // the wall kinds 0 and 1

    float Left = -90.0f;                         // turn about the vertical axis on the left wall, degrees
    float Right = 90.0f;                         // turn on the right wall
    PendantType _initstate = PendantType::left;  // current wall side; authored as the modelled side
    Ptr<Transform> model;                        // authored; not read
    PendantType setType = PendantType::left;     // the modelled side

    PendantRaycast() { _bDoRatateCheck = false; }
    PendantRaycast(const PendantRaycast&) = default;

protected:
    void Awake() override;
};

}  // namespace th

TH_ENUM(th::PendantRaycast::PendantType, left, right);
