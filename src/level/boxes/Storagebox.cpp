/*
 * Counts the pieces dropped on the box's surface and ends the box when StorageBoxCount is reached.
 * A piece's own EndDrag calls StorageFuniture after putting it on the surface; the piece is
 * recorded as stored at once, while its flight and hiding follow over removeTime. SMessage holds
 * the progress that Init restores.
 */
#include "level/boxes/Storagebox.h"

#include "level/drag/CurrentLevelColliderManager.h"
#include "level/furniture/BaseFurniture.h"
#include "level/furniture/BaseFurnitureAnnimation.h"
#include "level/furniture/ObjType.h"
#include "level/play/CurrentLevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Animator.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/CurveTraits.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

namespace th {

TH_COMPONENT(Storagebox, StorageBoxCount, _objType, removePosion, removeTime, removeAnimationCurve, _animator)
    .Base<BaseFunitureRayCast>();

void Storagebox::Init(const StorageboxMessage& message) {
    SMessage = message;
    gameObject()->SetActive(!message.Finish);
}

void Storagebox::BeginDrag(const Ray& /*ray*/) {}

void Storagebox::OnDrag(const Ray& /*ray*/) {}

void Storagebox::EndDrag(bool /*hasMove*/) {
    // Catches a restored box whose count is full but whose Finish flag is not set.
    if (SMessage.FinishCount >= StorageBoxCount) {
        Finish();
        return;
    }
    // A closed box opens and starts taking pieces.
    if (_animator && !_animator->enabled()) {
        // The animator's enabled state doubles as the mark of an opened box, so a second tap does
        // not open it again.
        _animator->SetEnabled(true);
        if (_objType) {
            _objType->gameObject()->SetActive(true);
            _objType->SetColloderState(true);
        }
    }
}

void Storagebox::Finish() {
    gameObject()->SetActive(false);
    SMessage.Finish = true;
    if (CurrentLevelManager* level = CurrentLevelManager::Instance.get()) level->FinishStep();
}

void Storagebox::StorageFuniture(BaseFunitureRayCast* baseFunitureRayCast) {
    if (!baseFunitureRayCast) return;
    // No second drop while a piece flies in.
    if (_objType) _objType->SetColloderState(false);
    SMessage.FinishCount += 1;
    // Replaces the Active state the piece's EndDrag has just set, so a restore keeps the piece
    // hidden.
    baseFunitureRayCast->Message.FunitureState = FunitureState::FinishStorage;

    Ptr<GameObject> piece = baseFunitureRayCast->gameObject();
    Ptr<ObjType> surface = _objType;
    Tweens::DelayedCall(
        removeTime,
        [piece, surface] {
            if (piece) piece->SetActive(false);
            if (surface) surface->SetColloderState(true);
        },
        true);
    Transform* flying = baseFunitureRayCast->transform();
    DOScale(flying, Vector3::zero(), removeTime).SetEase(removeAnimationCurve);
    if (removePosion) DOMove(flying, removePosion->position(), removeTime).SetEase(removeAnimationCurve);

    // With the default of 3, the first two pieces leave the box standing and the third ends it.
    if (SMessage.FinishCount >= StorageBoxCount) Finish();
}

}  // namespace th
