/*
 * Gives a piece two rest poses, lying and standing, both derived from the lying rotation lionQaa,
 * on top of the base drag behaviour. A tap ends in Toggle, which tries the other pose on the real
 * transform, asks the collider manager whether it fits, and then either refuses or records the
 * pose and animates into it. _initstate, Message.TypeState and the saved transform describe the
 * same pose, so they change together.
 */
#include "level/drag/BookRaycast.h"

#include "level/drag/CurrentLevelColliderManager.h"
#include "level/furniture/ObjType.h"
#include "level/play/LevelServices.h"
#include "platform/core/Transform.h"
#include "platform/log/Debug.h"
#include "platform/math/Bounds.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/tween/TransformTweens.h"

namespace th {

TH_COMPONENT(BookRaycast, Hight, StandVector, standQua, lionQaa, _lastState, _initstate, _rotation, StandList,
             LionList)
    .Base<BaseFunitureRayCast>();

// A copy is a book at rest: a running turn belongs to the original.
BookRaycast::BookRaycast(const BookRaycast& other)
    : BaseFunitureRayCast(other),
      Hight(other.Hight),
      StandVector(other.StandVector),
      standQua(other.standQua),
      lionQaa(other.lionQaa),
      _lastState(other._lastState),
      _initstate(other._initstate),
      _rotation(other._rotation),
      StandList(other.StandList),
      LionList(other.LionList) {}

void BookRaycast::Awake() {
    BaseFunitureRayCast::Awake();
    if (lionQaa == Quaternion(0, 0, 0, 0)) {
        // Not authored: the book is modelled in its authored pose.
        const Quaternion startup = transform()->rotation();
        // Standing is lionQaa * Euler(StandVector), so for a book modelled standing the turn is
        // undone from the right to get the lying rotation back.
        lionQaa = _initstate == BookState::lion
                      ? startup
                      : startup * Quaternion::Inverse(Quaternion::Euler(StandVector));
    }
}

// The turn is multiplied on the right, so it goes about the lying book's own axes, whichever way
// the book faces in the room.
Quaternion BookRaycast::PoseRotation(BookState state) const {
    return state == BookState::lion ? lionQaa : lionQaa * Quaternion::Euler(StandVector);
}

Quaternion BookRaycast::GetSetRotation() const {
    return PoseRotation(_initstate);
}

void BookRaycast::ShowOwnTop() {
    if (!FunitureType || !FunitureType->collider) return;
    FunitureType->SetColloderState(_initstate == BookState::lion &&
                                   Message.FunitureState == FunitureState::Active);
}

void BookRaycast::SetInitstate(BookState state) {
    _initstate = state;
    Message.TypeState = static_cast<int32_t>(state);
    // Must come before SaveTrans, which records the transform as it stands at that moment.
    transform()->SetRotation(PoseRotation(state));
    Message.SaveTrans(transform());
    ShowOwnTop();
}

FunitureMessage BookRaycast::InitFunMessage(int32_t idx) {
    FunitureMessage message = BaseFunitureRayCast::InitFunMessage(idx);
    message.TypeState = static_cast<int32_t>(_initstate);
    return message;
}

void BookRaycast::Init(const FunitureMessage& message) {
    BaseFunitureRayCast::Init(message);
    // A TypeState other than 0 or 1 leaves the book in its authored pose, and the record is then
    // set to match that pose below.
    if (message.TypeState == static_cast<int32_t>(BookState::stand) ||
        message.TypeState == static_cast<int32_t>(BookState::lion)) {
        const auto saved = static_cast<BookState>(message.TypeState);
        // A piece put in the room got its saved rotation back; any other takes the pose's own.
        if (Message.FunitureState == FunitureState::Active &&
            transform()->rotation() == PoseRotation(saved)) {
            _initstate = saved;
        } else {
            // Standing from the start on no surface (its authored pose), or still waiting.
            transform()->SetPosition(SeatedPosition(PoseRotation(saved)));
            SetInitstate(saved);
        }
    }
    Message.TypeState = static_cast<int32_t>(_initstate);
    ShowOwnTop();
}

void BookRaycast::BeginDrag(const Ray& ray) {
    // A book picked up mid-turn finishes the turn first.
    if (turning_) {
        // Both tweens finish before the base starts the drag, so it picks up the settled pose and
        // no tween pulls against the finger.
        lift_.Complete();
        turn_.Complete(true);
    }
    BaseFunitureRayCast::BeginDrag(ray);
}

void BookRaycast::EndDrag(bool hasMove) {
    if (LevelServices::isInMaskGuide()) return;
    BaseFunitureRayCast::EndDrag(hasMove);
    // The base goes first because a release can change FunitureState, which is read here and in
    // ShowOwnTop. A tap during a running turn starts no second one.
    if (hasMove && Message.FunitureState == FunitureState::Active && !turning_) Toggle();
    ShowOwnTop();
}

Vector3 BookRaycast::SeatedPosition(Quaternion rotation) {
    Physics::SyncTransforms();
    const float bottom = Boxcollider ? Boxcollider->bounds().min().y : transform()->position().y;
    transform()->SetRotation(rotation);
    Physics::SyncTransforms();
    const float turnedBottom = Boxcollider ? Boxcollider->bounds().min().y : bottom;
    return transform()->position() + Vector3(0, bottom - turnedBottom, 0);
}

bool BookRaycast::Toggle() {
    const BookState next = _initstate == BookState::stand ? BookState::lion : BookState::stand;
    const Vector3 from = transform()->position();
    const Quaternion fromRotation = transform()->rotation();
    const Quaternion to = PoseRotation(next);
    const Vector3 seated = SeatedPosition(to);
    transform()->SetPosition(seated);
    Physics::SyncTransforms();

    Bounds ignored;
    CurrentLevelColliderManager* tester = ColliderManager();
    const bool fits = !tester || tester->CheckColliderCanput(this, currentPutObj.get(), ignored);
    if (fits) {
        // The record takes the new pose at once: a level left mid-turn keeps it.
        _initstate = next;
        Message.TypeState = static_cast<int32_t>(next);
        // Has to happen while the transform is still in the tried pose, before it is put back for
        // the animation.
        Message.SaveTrans(transform());
        _holdTrans.SetTrans(seated, to);
    }
    // Back to the old pose in either case: a refused book stays there, an accepted one starts its
    // tween from there.
    transform()->SetPositionAndRotation(from, fromRotation);
    Physics::SyncTransforms();
    if (!fits) {
        Debug::Log(gameObject()->name() + " has no room to turn");
        LevelServices::PlayWrong();
        return false;
    }

    turning_ = true;
    lift_ = DOMove(transform(), seated, TurnTime).SetTarget(this);
    turn_ = DORotateQuaternion(transform(), to, TurnTime).SetTarget(this).OnComplete([this] {
        turning_ = false;
        // Lands exactly on the recorded spot, since SetInitstate then saves the transform again.
        transform()->SetPosition(_holdTrans.position);
        SetInitstate(_initstate);
    });
    return true;
}

}  // namespace th
