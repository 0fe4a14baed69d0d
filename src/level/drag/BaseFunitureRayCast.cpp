/*
 * Moves a piece along the pick ray and settles it on a surface. BeginDrag notes the starting pose
 * and lifts the piece, OnDrag looks for a surface under the ray and asks it to take the piece, and
 * EndDrag either commits the put or sends the piece back. Three pieces of state link these calls:
 * _holdTrans is the pose to return to, currentPutObj the surface last taken, and
 * _isVirtualFuniture says that the piece floats without a valid place. Init rebuilds a piece's
 * state, parent and surface from its saved message.
 */
#include "level/drag/BaseFunitureRayCast.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "config/DragConfig.h"
#include "config/GlobalFunc.h"
#include "flow/GameEvent.h"
#include "level/boxes/Storagebox.h"
#include "level/drag/CurrentLevelColliderManager.h"
#include "level/drag/Raycaster.h"
#include "level/furniture/BaseFurniture.h"
#include "level/furniture/BaseFurnitureAnnimation.h"
#include "level/furniture/BaseFurnitureRules.h"
#include "level/furniture/MsgFuniturePut.h"
#include "level/furniture/ObjType.h"
#include "level/play/CurrentLevelManager.h"
#include "level/play/CurrentLevelSaver.h"
#include "level/play/LevelServices.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Transform.h"
#include "platform/log/Debug.h"
#include "platform/math/Bounds.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Outline.h"
#include "platform/scene/ComponentRegistry.h"

namespace th {

TH_COMPONENT(BaseFunitureRayCast, Boxcollider, Furniture, _colliderManager, FunitureType, _bDoRatateCheck,
             VRotateEuler, VHookEuler, HookNode, attachDistance, bAutoAttach, OverriderOffset, BaseOffset);

namespace {

uint32_t PieceMask() {
    static const uint32_t mask = LayerMask::GetMask({"Funiture"});
    return mask;
}

void Fade(BaseFurnitureAnnimation* animation, bool seeThrough) {
    if (!animation) return;
    if (seeThrough) {
        animation->PlayCantPutFadeAnimation();
    } else {
        animation->PlayCanPutFadeAnimation();
    }
}

}  // namespace

// ---- links ----

const DragConfig& BaseFunitureRayCast::Config() const {
    return Furniture ? Furniture->DragSettings() : BaseFurniture::DefaultConfig();
}

BaseFurnitureAnnimation* BaseFunitureRayCast::Animation() const {
    if (_furnitureAnnimation) return _furnitureAnnimation.get();
    return GetComponent<BaseFurnitureAnnimation>();
}

Raycaster& BaseFunitureRayCast::SharedRaycaster() {
    // The choice is made once: after a private raycaster has been created, the level's own is not
    // looked at again, even if a level appears later.
    if (!_raycaster) {
        CurrentLevelManager* level = CurrentLevelManager::Instance.get();
        if (level && level->_raycaster) {
            _raycaster = level->_raycaster;
        } else {
            _raycaster = std::make_shared<Raycaster>();
        }
    }
    return *_raycaster;
}

CurrentLevelColliderManager* BaseFunitureRayCast::ColliderManager() {
    if (!_colliderManager && CurrentLevelManager::Instance)
        _colliderManager = CurrentLevelManager::Instance->Collider;
    return _colliderManager.get();
}

ObjType* BaseFunitureRayCast::CurrentPutObj() const {
    return currentPutObj.get();
}

Collider* BaseFunitureRayCast::GetCollider() const {
    return Boxcollider.get();
}

Vector3 BaseFunitureRayCast::GetSetScale() const {
    const BaseFurnitureAnnimation* animation = Animation();
    return animation ? animation->SetScale() : Vector3::one();
}

Quaternion BaseFunitureRayCast::GetSetRotation() const {
    const BaseFurnitureAnnimation* animation = Animation();
    return animation ? animation->SetRotation() : Quaternion::identity();
}

Quaternion BaseFunitureRayCast::TurnedRotation() const {
    return GetSetRotation() * VQuaRoateCheck;
}

bool BaseFunitureRayCast::IsTurned() const {
    return transform()->rotation() == TurnedRotation();
}

void BaseFunitureRayCast::Awake() {
    // The turns are derived again at restore; a piece dragged without a restore needs them too.
    VQuaRoateCheck = Quaternion::Euler(VRotateEuler);
    VHookEulerCheck = Quaternion::Euler(VHookEuler);
}

// ---- display ----

void BaseFunitureRayCast::SetIsVirtualFuniture(bool value) {
    // Fades play only when the state flips, although dummyAnimation sets it on every drag call
    // without a place.
    if (value == _isVirtualFuniture) return;
    _isVirtualFuniture = value;
    Fade(Animation(), value);
    for (const Ptr<BaseFunitureRayCast>& carried : PutthisFunitureRayCast) {
        if (carried) Fade(carried->Animation(), value);
    }
}

void BaseFunitureRayCast::setPosion(Vector3 posion) {
    transform()->SetPosition(posion);
}

Vector3 BaseFunitureRayCast::FloatPosition(const Ray& ray) const {
    // The direction is normalized so its length does not matter: from (0, 10, 0) along (0, -2, 0)
    // with a CantDistance of 4 the piece floats at (0, 6, 0).
    return ray.origin + Vector3::Normalize(ray.direction) * Config().CantDistance;
}

void BaseFunitureRayCast::dummyAnimation() {
    // Reads currentRay, so BeginDrag or OnDrag must have stored the ray first. The flag set next
    // makes EndDrag send the piece back if it is released now.
    setPosion(FloatPosition(currentRay));
    SetIsVirtualFuniture(true);
}

// ---- restore ----

FunitureMessage BaseFunitureRayCast::InitFunMessage(int32_t idx) {
    FunitureMessage message;
    message.Id = idx;
    return message;
}

void BaseFunitureRayCast::Init(const FunitureMessage& message) {
    _furnitureAnnimation = GetComponent<BaseFurnitureAnnimation>();
    Message = message;
    if (Furniture) Furniture->Id = message.Id;
    _holdTrans.SetTrans(transform()->position(), transform()->rotation());
    VQuaRoateCheck = Quaternion::Euler(VRotateEuler);
    VHookEulerCheck = Quaternion::Euler(VHookEuler);
    if (FunitureType) FunitureType->SetColloderState(message.FunitureState == FunitureState::Active);

    CurrentLevelManager* level = CurrentLevelManager::Instance.get();
    // A piece that already stands has had its first put; with the flag left on, its next put would
    // finish another step of the level.
    auto clearFirstPut = [this] {
        if (Furniture) Furniture->isFirstPutFromOrigriBox = false;
    };
    switch (message.FunitureState) {
        case FunitureState::NotActive:
            if (Furniture && Furniture->ActiveOnGameBegin) {
                clearFirstPut();
                Message.FunitureState = FunitureState::Active;
                gameObject()->SetActive(true);
            } else {
                gameObject()->SetActive(false);
            }
            break;
        case FunitureState::Active: {
            gameObject()->SetActive(true);
            clearFirstPut();
            ObjType* surface = level && level->Saver ? level->Saver->SurfaceAt(message.ParentId) : nullptr;
            if (!surface) {
                // A piece standing from the start is saved on no surface: it keeps its authored pose.
                if (!(Furniture && Furniture->ActiveOnGameBegin) || message.ParentId != -1) {
                    Debug::LogWarning(gameObject()->name() + " has no surface " +
                                      std::to_string(message.ParentId) + " to stand on; it keeps its pose");
                }
                break;
            }
            transform()->SetLocalScale(GetSetScale());
            PutOnObj(surface);
            // Comes after PutOnObj because EndDrag also saves the pose after PutOnObj, so both
            // work under the same parent.
            Message.SetTrans(transform());
            SetPutObj(surface);
            break;
        }
        case FunitureState::Drag:
            // The level was left mid-drag: the piece stands in its authored pose, on no surface.
            Message.FunitureState = FunitureState::Active;
            if (level) transform()->SetParent(level->transform(), true);
            gameObject()->SetActive(true);
            clearFirstPut();
            break;
        case FunitureState::FinishStorage:
            if (level) transform()->SetParent(level->transform(), true);
            gameObject()->SetActive(false);
            break;
    }
}

// ---- surfaces ----

void BaseFunitureRayCast::PutOnObj(ObjType* objtype) {
    Transform* parent = objtype->PutDummy ? objtype->PutDummy->transform() : objtype->transform();
    transform()->SetParent(parent, true);
    Message.ParentId = objtype->ObjTypeId;
}

void BaseFunitureRayCast::SetPutObj(ObjType* objType) {
    // Putting a piece on the surface it already has is ignored, so a surface gets one
    // OnFuniturePut per arrival and one OnFunitureLevel per departure. Null is allowed and only
    // takes the piece off.
    if (objType == currentPutObj.get()) return;
    if (ObjType* old = currentPutObj.get()) old->OnFunitureLevel(this);
    currentPutObj = objType;
    if (objType) objType->OnFuniturePut(this);
}

void BaseFunitureRayCast::OnConfirePos(ObjType* objType) {
    SetPutObj(objType);
    // The pose to return to moves along with the surface, so a release without a valid place leads
    // back to the last confirmed spot, not to where the drag began.
    _holdTrans.SetTrans(HitPoint, transform()->rotation());
}

void BaseFunitureRayCast::UpdByPutOBj(ObjType* /*objType*/) {}

// Off during a drag, so the ray cannot hit a top that moves with the piece; EndDrag turns them on
// again.
void BaseFunitureRayCast::PutthisFunitureColider(bool able) {
    for (const Ptr<BaseFunitureRayCast>& piece : PutthisFunitureRayCast) {
        if (piece && piece->FunitureType && piece->FunitureType->collider) {
            piece->FunitureType->SetColloderState(able);
        }
    }
}

bool BaseFunitureRayCast::CheckFuniturePut(ObjType* objType, Vector3& point) {
    CurrentLevelColliderManager* tester = ColliderManager();
    // Without a placement tester there is nothing to test against.
    return !tester || tester->doPutTest(this, objType, point);
}

// ---- turning ----

void BaseFunitureRayCast::HookRotate(ObjType* objType) {
    transform()->SetRotation(GetSetRotation() * objType->transform()->rotation() * VHookEulerCheck);
}

// Tips the piece and raises it so the underside of its box ends at the height where the pivot was.
// With the pivot at y 1.0, the box centre at 1.5 and a half height of 0.75, the underside is at
// 0.75, the lift is 0.25 and the underside moves to 1.0. The old position is returned for
// DoFunitureRoateBack.
Vector3 BaseFunitureRayCast::DoFunitureRotate(float& upY) {
    Vector3 before = transform()->position();
    transform()->SetRotation(TurnedRotation());
    // The bounds read next come from physics, which must first learn the new rotation.
    Physics::SyncTransforms();
    Bounds bounds = Boxcollider ? Boxcollider->bounds() : Bounds();
    float lift = (transform()->position().y - bounds.center.y) + bounds.extents.y;
    setPosion(transform()->position() + Vector3(0.0f, lift, 0.0f));
    upY = lift;
    Physics::SyncTransforms();
    return before;
}

// Undoes DoFunitureRotate when given the position that it returned; the rotation becomes the set
// one, whatever it was before.
void BaseFunitureRayCast::DoFunitureRoateBack(Vector3 pos) {
    setPosion(pos);
    transform()->SetRotation(GetSetRotation());
    Physics::SyncTransforms();
}

// ---- drag ----

void BaseFunitureRayCast::BeginDrag(const Ray& ray) {
    LevelServices::PlayChoose();
    currentRay = ray;
    SharedRaycaster().Ray = ray;
    // Has to come before the piece is moved, or BackToDragPos would return it to the floating
    // place.
    _holdTrans.SetTrans(transform()->position(), transform()->rotation());

    // The piece jumps in front of the camera while its visible model glides after it.
    BaseFurnitureAnnimation* animation = Animation();
    Transform* model = animation ? animation->Model.get() : nullptr;
    // The model would jump along with the piece, so its world position is kept here and set again
    // after the move.
    Vector3 modelPosition = model ? model->position() : Vector3::zero();
    setPosion(FloatPosition(ray));
    if (model) model->SetPosition(modelPosition);
    if (animation) animation->PlayMoveRaycastPosion();

    // A piece taken from a box stays NotActive until it is put.
    stateBeforeDrag_ = Message.FunitureState;
    if (Message.FunitureState != FunitureState::NotActive) Message.FunitureState = FunitureState::Drag;

    PutthisFunitureRayCast.clear();
    for (BaseFunitureRayCast* piece : GetComponentsInChildren<BaseFunitureRayCast>()) {
        PutthisFunitureRayCast.emplace_back(piece);
    }
    PutthisFunitureColider(false);
    SetIsVirtualFuniture(true);
}

void BaseFunitureRayCast::OnDrag(const Ray& ray) {
    currentRay = ray;
    Raycaster& raycaster = SharedRaycaster();
    raycaster.Ray = ray;

    BaseFurnitureAnnimation* animation = Animation();
    if (animation && animation->IsGlidingIn()) {
        dummyAnimation();
        return;
    }

    ObjType* surface = nullptr;
    if (raycaster.Raycast()) {
        const Collider* hit = raycaster.RaycastHitRasult.collider.get();
        surface = hit ? hit->gameObject()->GetComponent<ObjType>() : nullptr;
        const BaseFurnitureRules* rules = Furniture ? Furniture->Rules.get() : nullptr;
        // Over an object that is no surface, or one the rules refuse, the last surface stays in
        // use and the piece is tried there again.
        if (!surface || (rules && !rules->JudgeType(surface))) surface = currentPutObj.get();
    }
    if (!surface) {
        dummyAnimation();
        return;
    }

    if (_bDoRatateCheck) {
        // Each try starts from the unturned rotation, since an earlier one may have left the piece
        // turned by DoFunitureRotate.
        transform()->SetRotation(GetSetRotation());
        Physics::SyncTransforms();
    }
    UpdByPutOBj(surface);
    surface->SetHitResultDir(raycaster.RaycastHitRasult.normal);
    if (!surface->PutFurniture(this, ray)) dummyAnimation();
}

// With hasMove set nothing is put: the state from before the drag returns, and so does the held
// pose. Otherwise the put is committed on currentPutObj, and a piece that has found no surface
// skips that whole block and keeps its state.
void BaseFunitureRayCast::EndDrag(bool hasMove) {
    if (LevelServices::isInMaskGuide()) return;
    PutthisFunitureColider(true);
    if (hasMove) {
        // A tap is no move: the piece keeps its state as well as its pose and surface.
        if (Message.FunitureState == FunitureState::Drag) Message.FunitureState = stateBeforeDrag_;
        BackToDragPos();
        LevelServices::PlayPutDown();
        return;
    }

    if (ObjType* surface = currentPutObj.get()) {
        Message.FunitureState = FunitureState::Active;
        if (BaseFurnitureAnnimation* animation = Animation()) animation->PlayPutRightAnimation();
        if (Furniture && Furniture->Rules) Furniture->Rules->JudgeAddStar(surface, true);
        PutOnObj(surface);
        Message.SaveTrans(transform());
        // Must follow the line that sets Active, because StorageFuniture overwrites that state
        // with FinishStorage.
        if (surface->Type == th::Type::收纳箱子) {
            if (Storagebox* box = surface->GetComponentInParent<Storagebox>()) box->StorageFuniture(this);
        }
        if (Furniture && Furniture->isFirstPutFromOrigriBox) {
            Furniture->isFirstPutFromOrigriBox = false;
            if (CurrentLevelManager* level = CurrentLevelManager::Instance.get()) level->FinishStep();
            BecomeSmallColloder();
        }
        // Sent after PutOnObj has taken the piece off the spawn point: a listening OrganizeBox
        // checks that point and would hand out nothing if the piece still hung there.
        NoticeGuide();
    }

    // A surface taken earlier is still the current one, so the piece goes back to its held pose
    // there, and BackToDragPos saves that pose over the floating one saved above.
    if (_isVirtualFuniture) {
        BackToDragPos();
        LevelServices::PlayWrong();
    } else {
        LevelServices::PlayPutDown();
    }
    UpdByPutOBj(currentPutObj.get());
}

void BaseFunitureRayCast::BackToDragPos() {
    BaseFurnitureAnnimation* animation = Animation();
    Transform* model = animation ? animation->Model.get() : nullptr;
    Vector3 modelPosition = model ? model->position() : Vector3::zero();
    transform()->SetPositionAndRotation(_holdTrans.position, _holdTrans.rotation);
    Message.SaveTrans(transform());
    if (model) model->SetPosition(modelPosition);
    if (animation) animation->ComeBankRaycastPosion();
    SetIsVirtualFuniture(false);
}

void BaseFunitureRayCast::NoticeGuide() {
    ObjType* surface = currentPutObj.get();
    if (!surface) return;
    MsgFuniturePut message;
    message.sPutName = surface->gameObject()->name();
    // A piece's own top reports the carrying piece.
    if (message.sPutName == GlobalFunc::FunitureHeap) {
        if (Transform* carrier = surface->transform()->parent())
            message.sPutName = carrier->gameObject()->name();
    }
    message.funitureID = Furniture ? Furniture->Id : Message.Id;
    message.sPieceName = gameObject()->name();
    GlobalFunc::N(GameEvent::FuniturePut, message);
}

// ---- grab collider and highlight ----

void BaseFunitureRayCast::BecomeBigColloder() {
    if (JudgeColloder) return;
    BoxCollider* grab = gameObject()->AddComponent<BoxCollider>();
    grab->size = Config().DragBoxColloderSize;
    JudgeColloder = grab;
}

void BaseFunitureRayCast::BecomeSmallColloder() {
    if (JudgeColloder) Object::Destroy(JudgeColloder.get());
    JudgeColloder = nullptr;
}

void BaseFunitureRayCast::SetHighLight(bool bHighLight) {
    Outline* outline = GetComponent<Outline>();
    // Added on first use, even when the call is to switch the highlight off, and only toggled
    // after that.
    if (!outline) outline = gameObject()->AddComponent<Outline>();
    outline->SetEnabled(bHighLight);
}

// ---- neighbour snap ----

void BaseFunitureRayCast::AttachToNearst(ObjType* objType, Vector3& point) {
    if (!bAutoAttach) return;
    Vector3 offset = GetAttachPosition(GetNearstCollider(objType));
    // The incoming point is not read: it becomes the piece's current position plus the snap
    // offset, which is zero when no neighbour is in reach.
    point = transform()->position() + offset;
    setPosion(point);
}

std::vector<Collider*> BaseFunitureRayCast::GetNearstCollider(ObjType* objType) const {
    std::vector<Collider*> found;
    if (!Boxcollider) return found;
    Bounds own = Boxcollider->bounds();
    Vector3 size = own.size();
    // Reaches out by attachDistance sideways but not upwards: a size of (2, 1, 1) with a distance
    // of 0.5 gives half extents of (1.5, 0.5, 1.0).
    Vector3 half(size.x / 2.0f + attachDistance, size.y / 2.0f, size.z / 2.0f + attachDistance);
    found = Physics::OverlapBox(own.center, half, Quaternion::identity(), PieceMask());

    // Only pieces put on this surface before the dragged one attract it.
    if (objType && !objType->lstPutFurnitures.empty()) {
        int32_t ownId = Furniture ? Furniture->Id : Message.Id;
        for (size_t i = found.size(); i-- > 0;) {
            bool keep = false;
            for (const Ptr<BaseFurniture>& standing : objType->lstPutFurnitures) {
                if (!standing) continue;
                // Ends the search at the dragged piece, so colliders of later entries in the list
                // are dropped from found.
                if (standing->Id == ownId) break;
                if (standing->RayCast && standing->RayCast->Boxcollider.get() == found[i]) {
                    keep = true;
                    break;
                }
            }
            if (!keep) found.erase(found.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    Vector3 me = transform()->position();
    // Nearest first, because GetAttachPosition takes the first offset it finds on each axis; equal
    // distances keep their found order.
    std::stable_sort(found.begin(), found.end(), [me](const Collider* a, const Collider* b) {
        return Vector3::Distance(a->transform()->position(), me) <
               Vector3::Distance(b->transform()->position(), me);
    });
    return found;
}

Vector3 BaseFunitureRayCast::GetAttachPosition(const std::vector<Collider*>& lstCollider) const {
    float x = 0.0f;
    float z = 0.0f;
    // A limit of 0 means no limit, so the first neighbour may pull along x from any gap. Its z
    // size then caps the gap along z, and its x size caps x for the next neighbour if that axis is
    // still open.
    float limit = 0.0f;
    if (!Boxcollider) return Vector3::zero();
    Bounds own = Boxcollider->bounds();
    for (const Collider* c : lstCollider) {
        Bounds other = c->bounds();
        if (x == 0.0f) {
            x = GetOffsetByAxis(other.center.x, other.size().x, own.center.x, own.size().x, limit);
            limit = other.size().z;
        }
        if (z == 0.0f) {
            z = GetOffsetByAxis(other.center.z, other.size().z, own.center.z, own.size().z, limit);
            limit = other.size().x;
        }
        if (x > 0.0f && z > 0.0f) break;
    }
    return Vector3(x, 0.0f, z);
}

// Returns the signed move that makes the two edges meet. A neighbour of size 2 at 3 and a piece of
// size 2 at 0 give half 2, distance 3, gap 1 and a result of +1, which brings the piece's edge
// from 1 to 2, where the neighbour begins. With the neighbour at -3 the result is -1.
float BaseFunitureRayCast::GetOffsetByAxis(float bound1Center, float bounds1Value, float bounds2Center,
                                           float bounds2Value, float MaxLen) {
    float half = bounds1Value / 2.0f + bounds2Value / 2.0f;
    float distance = std::fabs(bound1Center - bounds2Center);
    if (distance <= half) return 0.0f;  // touching or overlapping on this axis
    float gap = distance - half;
    if (MaxLen > 0.0f && gap > MaxLen) return 0.0f;
    return bound1Center < bounds2Center ? -gap : gap;
}

}  // namespace th
