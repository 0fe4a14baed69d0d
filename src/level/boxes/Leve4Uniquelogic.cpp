/*
 * Lines up waiting furniture pieces in a row and closes the gaps as they are put. Awake collects
 * the pieces, and Init places those still waiting, shows them and subscribes to the put event.
 * Each put then slides the remaining pieces forward, and the level step finishes when none is
 * left. Separately, EndDrag walks through the list built by Init, activating one piece per
 * release.
 */
#include "level/boxes/Leve4Uniquelogic.h"

#include "config/GlobalFunc.h"
#include "level/furniture/BaseFurniture.h"
#include "level/play/CurrentLevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Debug.h"
#include "platform/render/Animator.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/CurveTraits.h"
#include "platform/tween/TransformTweens.h"

namespace th {

TH_COMPONENT(Leve4Uniquelogic, DragFuniture, Saver, StarPosion, Scape, MoveTime, Curve, Collider)
    .Base<OrganizeBox>();

namespace {

// A null piece does not count as waiting, so gone pieces take no place in the row.
bool Waiting(const BaseFunitureRayCast* piece) {
    return piece && piece->Message.FunitureState == FunitureState::NotActive;
}

}  // namespace

// A copy is a new row: it listens to nothing yet.
Leve4Uniquelogic::Leve4Uniquelogic(const Leve4Uniquelogic& other)
    : OrganizeBox(other),
      DragFuniture(other.DragFuniture),
      Saver(other.Saver),
      StarPosion(other.StarPosion),
      Scape(other.Scape),
      MoveTime(other.MoveTime),
      Curve(other.Curve),
      Collider(other.Collider) {}

void Leve4Uniquelogic::Awake() {
    BaseFunitureRayCast::Awake();
    // Before the level's restore moves the pieces already put onto their surfaces.
    FillRow();
}

// Lists that already have entries are kept, so calling this from both Awake and Init adds nothing
// twice.
void Leve4Uniquelogic::FillRow() {
    if (DragFuniture.empty()) {
        // Waiting pieces are hidden until the row lines them up.
        for (BaseFunitureRayCast* piece : GetComponentsInChildren<BaseFunitureRayCast>(true)) {
            // The search also returns this box, which is itself a BaseFunitureRayCast and must not
            // stand in its own row.
            if (piece != this) DragFuniture.emplace_back(piece);
        }
    }
    // The level's stars count the row's pieces.
    if (_baseFurnitures.empty()) {
        for (const Ptr<BaseFunitureRayCast>& piece : DragFuniture) {
            if (piece && piece->Furniture) _baseFurnitures.emplace_back(piece->Furniture);
        }
    }
}

Vector3 Leve4Uniquelogic::Place(int32_t k) const {
    const Vector3 start = StarPosion ? StarPosion->position() : transform()->position();
    // Places run towards negative z: with Scape 0.5, place 3 lies 1.5 below the start's z.
    return start + Vector3(0.0f, 0.0f, -Scape * static_cast<float>(k));
}

void Leve4Uniquelogic::Init(const OrganizeBoxMessage& /*message*/) {
    Debug::Log(gameObject()->name());
    FillRow();
    // The list and its cursor are reset together, since currentPutid is an index into this list.
    _NotactiveFurnitures.emplace();
    currentPutid = 0;

    // Only the waiting pieces take places, in row order and without gaps: on a fresh level that is
    // every piece, on a reopened one those not put yet.
    int32_t k = 0;
    for (const Ptr<BaseFunitureRayCast>& piece : DragFuniture) {
        if (!Waiting(piece.get())) continue;
        piece->transform()->SetPosition(Place(k++));
        piece->gameObject()->SetActive(true);
        // Called after the move so that it sees the piece at its row place.
        piece->Message.SaveTrans(piece->transform());
    }
    for (const Ptr<BaseFunitureRayCast>& piece : DragFuniture) {
        if (piece && piece->Message.FunitureState != FunitureState::Active && piece->Furniture)
            _NotactiveFurnitures->emplace_back(piece->Furniture);
    }

    gameObject()->SetActive(true);
    // A repeated Init must not subscribe again, or each put would be handled twice.
    if (!listeningRow_) {
        GlobalFunc::A(GameEvent::LevelUIAddProgress,
                      ActionGameEvent(this, &Leve4Uniquelogic::LevelUIAddProgress));
        GlobalFunc::A(GameEvent::FuniturePut, ActionGameEvent(this, &Leve4Uniquelogic::OnRowPut));
        listeningRow_ = true;
    }
}

void Leve4Uniquelogic::OnDestroy() {
    OrganizeBox::OnDestroy();
    if (!listeningRow_) return;
    // The handlers hold this object's address, so they have to be removed before it goes away,
    // naming the same methods as in Init.
    GlobalFunc::D(GameEvent::LevelUIAddProgress,
                  ActionGameEvent(this, &Leve4Uniquelogic::LevelUIAddProgress));
    GlobalFunc::D(GameEvent::FuniturePut, ActionGameEvent(this, &Leve4Uniquelogic::OnRowPut));
    listeningRow_ = false;
}

// The box does not follow the pointer; only the release in EndDrag has an effect.
void Leve4Uniquelogic::BeginDrag(const Ray& /*ray*/) {}

void Leve4Uniquelogic::OnDrag(const Ray& /*ray*/) {}

void Leve4Uniquelogic::OnRowPut(const std::any& /*putMsg*/) {
    int32_t k = 0;
    for (const Ptr<BaseFunitureRayCast>& piece : DragFuniture) {
        if (!Waiting(piece.get())) continue;
        // Places are counted afresh over the waiting pieces. When B of A, B, C is put, A keeps
        // place 0 and C slides from place 2 to 1. This needs B to have left NotActive before the
        // event arrives.
        DOMove(piece->transform(), Place(k++), MoveTime).SetEase(Curve);
    }
    if (k == 0) {
        if (CurrentLevelManager* level = CurrentLevelManager::Instance.get()) level->FinishStep();
    }
}

void Leve4Uniquelogic::LevelUIAddProgress(const std::any& /*obj*/) {}

void Leve4Uniquelogic::EndDrag(bool /*hasMove*/) {
    // There is no list before Init, and once the cursor passes its end a release does nothing.
    if (!_NotactiveFurnitures || currentPutid >= static_cast<int32_t>(_NotactiveFurnitures->size())) return;
    BaseFurniture* piece = (*_NotactiveFurnitures)[static_cast<size_t>(currentPutid)].get();
    // The cursor advances even past a null piece, so a gone one uses up a single release and does
    // not block the rest.
    currentPutid += 1;
    if (piece) {
        piece->isFirstPutFromOrigriBox = true;
        piece->gameObject()->SetActive(true);
        if (BaseFunitureRayCast* drag = piece->RayCast.get())
            drag->Message.FunitureState = FunitureState::NotActive;
    }
    if (Animator) Animator->SetEnabled(true);
}

}  // namespace th
