/*
 * Runs a box that releases its waiting pieces singly and then ends its part of the level. Init
 * picks the pieces that are still NotActive, fixes the list and subscribes to the put event;
 * afterwards a tap and a put both arrive in EndDrag, which walks currentPutid along that list.
 * HandOut hangs the piece under the spawn point, and EndDrag gives out nothing more while
 * something hangs there. The put of that piece moves it under its surface and sends the event,
 * which releases the next one.
 */
#include "level/boxes/OrganizeBox.h"

#include <algorithm>
#include <string>

#include "config/GlobalFunc.h"
#include "level/drag/CurrentLevelColliderManager.h"
#include "level/drag/Raycaster.h"
#include "level/furniture/BaseFurniture.h"
#include "level/furniture/BaseFurnitureAnnimation.h"
#include "level/furniture/LevelEffect.h"
#include "level/furniture/ObjType.h"
#include "level/play/CurrentLevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Debug.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Animator.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/CurveTraits.h"
#include "platform/time/Time.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

namespace th {

TH_COMPONENT(OrganizeBox, Box, compressDuration, restoreDuration, endDuration, Animator, scaleCurve,
             animationDuration, _baseFurnitures, spawnPosion, funitureNode, colloManager)
    .Base<BaseFunitureRayCast>();

namespace {

LevelEffect* Effects() {
    CurrentLevelManager* level = CurrentLevelManager::Instance.get();
    return level ? level->Effect.get() : nullptr;
}

void FinishLevelStep() {
    if (CurrentLevelManager* level = CurrentLevelManager::Instance.get()) level->FinishStep();
}

}  // namespace

// A copy is a new box: it has not been restored and listens to nothing yet.
OrganizeBox::OrganizeBox(const OrganizeBox& other)
    : BaseFunitureRayCast(other),
      Box(other.Box),
      compressDuration(other.compressDuration),
      restoreDuration(other.restoreDuration),
      endDuration(other.endDuration),
      Animator(other.Animator),
      AnimatorEnd(other.AnimatorEnd),
      scaleCurve(other.scaleCurve),
      animationDuration(other.animationDuration),
      _baseFurnitures(other._baseFurnitures),
      spawnPosion(other.spawnPosion),
      funitureNode(other.funitureNode),
      colloManager(other.colloManager),
      ObMessage(other.ObMessage) {}

void OrganizeBox::Start() {
    Transform* child = transform()->Find("SM_Box_01");
    m_boxObj = child ? child->gameObject() : nullptr;
    if (m_boxObj) {
        // The box drops in a moment after the room appears.
        m_boxObj->SetActive(false);
        m_boxShowTime = Time::time() + BornActionDelayTime;
        m_bBorn = true;
    } else {
        m_bBorn = false;
    }
}

void OrganizeBox::Update() {
    if (m_bBorn && Time::time() >= m_boxShowTime) {
        if (m_boxObj) m_boxObj->SetActive(true);
        m_bBorn = false;
    }
    // The first transition seen on layer 0 counts as the opening having played; from then on
    // EndDrag leaves the animator alone.
    if (Animator && !AnimatorEnd && Animator->IsInTransition(0)) {
        AnimatorEnd = true;
        Debug::Log("动画切换完成");
    }
}

void OrganizeBox::OnDestroy() {
    if (listening_) GlobalFunc::D(GameEvent::FuniturePut, ActionGameEvent(this, &OrganizeBox::OnFuniturePut));
    listening_ = false;
}

void OrganizeBox::Init(const OrganizeBoxMessage& message) {
    ObMessage = message;
    // Runs before the early return, so a repeated Init refreshes the record and the target of
    // popped pieces, but neither the waiting list nor the subscription.
    if (spawnPosion) spawnPosonvector = spawnPosion->position();
    if (_NotactiveFurnitures) return;  // restored once

    std::vector<Ptr<BaseFurniture>> inside;
    for (const Ptr<BaseFurniture>& piece : _baseFurnitures) {
        // A piece with ActiveOnGameBegin turns from NotActive to Active in its own Init, so the
        // pieces have to be restored before their box; otherwise it would be counted as inside.
        if (piece && piece->RayCast && piece->RayCast->Message.FunitureState == FunitureState::NotActive)
            inside.push_back(piece);
    }
    currentPutid = 0;
    // With 4 pieces listed, 4 waiting make the box full; 3 waiting mean one is already out, and
    // the box is shown opened.
    const bool full = inside.size() == _baseFurnitures.size();
    gameObject()->SetActive(!inside.empty());
    _NotactiveFurnitures = std::move(inside);
    // A full box opens at the first tap; one already opened stays open.
    if (Animator) Animator->SetEnabled(!full);
    AnimatorEnd = !full;

    GlobalFunc::A(GameEvent::FuniturePut, ActionGameEvent(this, &OrganizeBox::OnFuniturePut));
    listening_ = true;
}

void OrganizeBox::BeginDrag(const Ray& /*ray*/) {}

void OrganizeBox::OnDrag(const Ray& /*ray*/) {}

void OrganizeBox::OnFuniturePut(const std::any& /*obj*/) {
    EndDrag(false);
}

// With 3 waiting pieces the calls at currentPutid 0, 1 and 2 hand out one each, and the next finds
// 3 >= 3 and closes the box. That last call can come from the put of the third piece.
void OrganizeBox::EndDrag(bool /*hasMove*/) {
    if (!AnimatorEnd && Animator) Animator->SetEnabled(true);
    // One piece at a time: the last one has to leave the spawn point first.
    if (spawnPosion && spawnPosion->childCount() > 0) return;

    const std::vector<Ptr<BaseFurniture>> none;
    const std::vector<Ptr<BaseFurniture>>& pieces = _NotactiveFurnitures ? *_NotactiveFurnitures : none;
    if (currentPutid >= static_cast<int32_t>(pieces.size())) {
        if (gameObject()->activeSelf()) {
            if (LevelEffect* effect = Effects()) effect->PlayRemove(transform()->position());
        }
        gameObject()->SetActive(false);
        FinishLevelStep();
        return;
    }

    if (LevelEffect* effect = Effects()) {
        effect->PlayGetFormBox(spawnPosion ? spawnPosion->position() : transform()->position());
    }
    BaseFurniture* piece = pieces[static_cast<size_t>(currentPutid)].get();
    // Advanced before the null check, so a piece that no longer exists is passed over and cannot
    // hold up the rest.
    currentPutid += 1;
    if (piece) HandOut(piece);
    PlaySquash();
}

void OrganizeBox::HandOut(BaseFurniture* piece) {
    // The first put reads this flag to count a step of the level and to remove the extra grab
    // collider, then clears it.
    piece->isFirstPutFromOrigriBox = true;
    Transform* t = piece->transform();
    t->SetLocalScale(Vector3::zero());
    t->SetLocalPosition(Vector3::zero());
    // This child is what makes EndDrag wait; PutOnObj takes it away again when the piece is put.
    if (spawnPosion) t->SetParent(spawnPosion.get(), true);
    piece->gameObject()->SetActive(true);
    BaseFunitureRayCast* drag = piece->RayCast.get();
    if (drag) drag->Message.FunitureState = FunitureState::NotActive;

    // After the squash the piece grows out of the box up to the spawn point.
    Ptr<BaseFurniture> popped = piece;
    const Vector3 target = spawnPosonvector;
    const float duration = animationDuration;
    const AnimationCurve curve = scaleCurve;
    Tweens::DelayedCall(
        compressDuration,
        [popped, target, duration, curve] {
            if (!popped) return;
            Transform* pt = popped->transform();
            const BaseFurnitureAnnimation* animation = popped->Annimation.get();
            Vector3 restScale = animation ? animation->SetScale() : Vector3::one();
            DOMove(pt, target, duration);
            DOScale(pt, restScale, duration).SetEase(curve);
            GlobalFunc::N(GameEvent::FunitureGet, popped->gameObject()->name());
            if (BaseFunitureRayCast* ray = popped->RayCast.get()) ray->BecomeBigColloder();
        },
        true);
}

// With the default times the phases take 0.5, 0.5 and 0.25 seconds, and the piece starts to move
// just as the squash ends. The scales are absolute, so the model is expected to rest at scale 1.
void OrganizeBox::PlaySquash() {
    // The model squashes, stretches and settles; the spawn point (and the piece on it) stays put.
    Transform* model = Box ? Box->transform() : transform();
    Tweens::NewSequence()
        .Append(DOScale(model, Vector3(1.25f, 0.5f, 1.25f), compressDuration).SetEase(Ease::InOutSine))
        .Append(DOScale(model, Vector3(1.0f, 1.25f, 1.0f), restoreDuration).SetEase(Ease::InOutSine))
        .Append(DOScale(model, Vector3(1.0f, 1.0f, 1.0f), endDuration).SetEase(Ease::InOutSine))
        .SetUpdate(UpdateKind::Unscaled);
}

int32_t OrganizeBox::CheckStar(const std::vector<int32_t>& lstStar) const {
    const auto n = static_cast<int32_t>(_baseFurnitures.size());
    if (n == 0) return 0;
    int32_t s = 0;
    for (const Ptr<BaseFurniture>& piece : _baseFurnitures) {
        if (piece && std::find(lstStar.begin(), lstStar.end(), piece->Id) != lstStar.end()) ++s;
    }
    // Multiplies before dividing so the fraction survives: 5 of 7 pieces give 15 / 7 = 2 stars,
    // all 7 give 3. Empty entries count in n but are never matched, so they lower the result.
    return 3 * s / n;
}

// The list is not shortened as pieces come out, so this stays the number that waited at the first
// Init.
int32_t OrganizeBox::GetNotActiveCount() const {
    return _NotactiveFurnitures ? static_cast<int32_t>(_NotactiveFurnitures->size()) : 0;
}

int32_t OrganizeBox::GetDragCount() const {
    return static_cast<int32_t>(_baseFurnitures.size());
}

int32_t OrganizeBox::GetFunitureCount() const {
    return static_cast<int32_t>(_baseFurnitures.size());
}

}  // namespace th
