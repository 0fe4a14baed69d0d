#pragma once

#include <cstdint>

#include "level/furniture/FunitureState.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/serial/Reflect.h"

namespace th {

class Transform;

// The saved state of one draggable piece, one per piece in the level save.
struct FunitureMessage {
    int32_t Id = 0;                   // index of the piece in the level's draggable list
    Vector3 LocalPosion;              // relative to the parent node (the surface or its put node)
    Quaternion Rotation{0, 0, 0, 0};  // world rotation; all zero until the piece is first saved
    th::FunitureState FunitureState = th::FunitureState::NotActive;
    int32_t TypeState = -1;  // drawer open/closed, pendant side, book pose; -1 for none
    int32_t ParentId = -1;   // ObjTypeId of the surface the piece stands on; -1 for none

    // Takes the node's local position and world rotation.
    void SaveTrans(const Transform* trans);
    // Puts them back: the position relative to the node's current parent, the rotation in the world.
    void SetTrans(Transform* trans) const;

    TH_FIELDS(Id, LocalPosion, Rotation, FunitureState, TypeState, ParentId)
};

}  // namespace th
