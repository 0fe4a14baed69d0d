#pragma once

#include <cstdint>

#include "level/drag/BaseFunitureRayCast.h"
#include "platform/core/Ptr.h"
#include "platform/scene/EnumNames.h"

namespace th {

class Transform;

// A wall hanging. It is the one piece a surface may push sideways or downwards onto a wall, and the
// placement test never turns or nudges it. Over the other wall than the one it was modelled for it
// turns to face the room from there.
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

    PendantType Initstate() const { return _initstate; }
    // The fresh record: the wall side is the modelled one.
    FunitureMessage InitFunMessage(int32_t idx) override;
    // The surface under the drag (or, after a release, the one it stands on): a wall gives its side,
    // no surface the modelled side, anything else leaves the side as it is.
    void UpdByPutOBj(ObjType* objType) override;

protected:
    void Awake() override;

private:
    // Takes the side: record, and the startup rotation turned towards that wall.
    void SetInitstate(PendantType side);
};

}  // namespace th

TH_ENUM(th::PendantRaycast::PendantType, left, right);
