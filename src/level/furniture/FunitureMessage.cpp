/*
 * Copies a node's pose into the record and back; the node must not be null, and its parent must be
 * set before SetTrans.
 */
#include "level/furniture/FunitureMessage.h"

#include "platform/core/Transform.h"

namespace th {

void FunitureMessage::SaveTrans(const Transform* trans) {
    LocalPosion = trans->localPosition();
    Rotation = trans->rotation();
}

void FunitureMessage::SetTrans(Transform* trans) const {
    trans->SetLocalPosition(LocalPosion);
    trans->SetRotation(Rotation);
}

}  // namespace th
