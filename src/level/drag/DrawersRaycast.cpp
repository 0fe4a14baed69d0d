#include "level/drag/DrawersRaycast.h"

#include <algorithm>

#include "level/drag/CurrentLevelColliderManager.h"
#include "level/furniture/ObjType.h"
#include "level/play/CurrentLevelSaver.h"
#include "level/play/LevelServices.h"
#include "platform/core/Transform.h"
#include "platform/math/Bounds.h"
#include "platform/physics/Physics.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/tween/TransformTweens.h"

namespace th {

TH_COMPONENT(DrawersRaycast, DrawerObjs, targetPosion, initPosion, closeTIme, OpenTIme, DrawerState, OpenType)
    .Base<BaseFunitureRayCast>();

// A copy is a drawer at rest: the running move belongs to the original.
DrawersRaycast::DrawersRaycast(const DrawersRaycast& other)
    : BaseFunitureRayCast(other),
      DrawerObjs(other.DrawerObjs),
      targetPosion(other.targetPosion),
      initPosion(other.initPosion),
      closeTIme(other.closeTIme),
      OpenTIme(other.OpenTIme),
      DrawerState(other.DrawerState),
      OpenType(other.OpenType) {}

void DrawersRaycast::ShowInsides(bool enabled) {
    for (const Ptr<ObjType>& inside : DrawerObjs) {
        if (inside) inside->SetColloderState(enabled);
    }
}

void DrawersRaycast::Init(const FunitureMessage& message) {
    Message = message;
    Message.FunitureState = FunitureState::NotActive;  // a drawer is part of its cabinet, never put
    DrawerState = message.TypeState == 1;
    if (DrawerState) DoDraw(targetPosion, OpenTIme);
    Message.SaveTrans(transform());
    ShowInsides(DrawerState);
}

void DrawersRaycast::BeginDrag(const Ray& ray) {
    currentRay = ray;
    // The drawer and what lies in it move together; their own tops stay out of the drag ray's way
    // until each of them is dragged and released itself.
    PutthisFunitureRayCast.clear();
    for (BaseFunitureRayCast* piece : GetComponentsInChildren<BaseFunitureRayCast>()) {
        PutthisFunitureRayCast.emplace_back(piece);
    }
    PutthisFunitureColider(false);
}

void DrawersRaycast::OnDrag(const Ray& /*ray*/) {}

void DrawersRaycast::EndDrag(bool /*hasMove*/) {
    if (isWorking) return;
    isWorking = true;
    if (DrawerState) {
        DrawerState = false;
        DoDraw(initPosion, closeTIme);
    } else {
        DrawerState = true;
        DoDraw(targetPosion, OpenTIme);
    }
    Message.TypeState = DrawerState ? 1 : 0;
    LevelServices::PlayDrawers();
}

void DrawersRaycast::DoDraw(Vector3 pos, float drawTime) {
    move_.Kill();
    freePosition_ = transform()->localPosition();
    freeRotation_ = transform()->localRotation();
    switch (OpenType) {
        case EOpenType::Draw:
            move_ = DOLocalMove(transform(), pos, drawTime);
            break;
        case EOpenType::Rotate:
            move_ = DOLocalRotate(transform(), pos, drawTime);
            break;
        default:
            return;
    }
    move_.SetTarget(this).OnUpdate([this] { CheckPosition(); }).OnComplete([this] { endDrag(); });
}

void DrawersRaycast::CheckPosition() {
    CurrentLevelColliderManager* tester = ColliderManager();
    if (!tester) return;
    Physics::SyncTransforms();
    bool blocked = false;
    Bounds ignored;
    for (const Ptr<BaseFunitureRayCast>& piece : PutthisFunitureRayCast) {
        if (piece && !tester->CheckColliderCanput(piece.get(), nullptr, ignored)) {
            blocked = true;
            break;
        }
    }
    if (!blocked) blocked = TouchesStandingPiece(*tester);
    if (!blocked) {
        freePosition_ = transform()->localPosition();
        freeRotation_ = transform()->localRotation();
        return;
    }
    // Stopped at the contact, on the last free pose so that it never rests inside what it touched:
    // the new state stands, the insides keep how they were.
    isWorking = false;
    move_.Kill();
    transform()->SetLocalPosition(freePosition_);
    transform()->SetLocalRotation(freeRotation_);
    Physics::SyncTransforms();
    Message.SaveTrans(transform());
}

bool DrawersRaycast::TouchesStandingPiece(const CurrentLevelColliderManager& tester) const {
    if (!Boxcollider || !tester._Saver) return false;
    for (const Ptr<BaseFunitureRayCast>& piece : tester._Saver->DragFuniture) {
        if (!piece || piece->Message.FunitureState != FunitureState::Active) continue;
        // What lies in the drawer moves with it.
        if (std::find(PutthisFunitureRayCast.begin(), PutthisFunitureRayCast.end(), piece) !=
            PutthisFunitureRayCast.end()) {
            continue;
        }
        if (CurrentLevelColliderManager::CheckMeshColliderCollision(Boxcollider.get(),
                                                                    piece->Boxcollider.get()))
            return true;
    }
    return false;
}

void DrawersRaycast::endDrag() {
    isWorking = false;
    Message.SaveTrans(transform());
    ShowInsides(DrawerState);
}

}  // namespace th
