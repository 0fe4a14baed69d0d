/*
 * Runs a level while it is played: restores the saved room, turns the pointer into piece drags and
 * camera moves, and plays the ending. Update sends one finger to PointerRoutine, which drags the
 * piece under the press or pans, and two fingers to PinchRoutine, which pans and zooms together.
 * CurrentRaycastobj and isDragCamera carry that choice from the press to the release. The player's
 * camera moves all finish in ClampCameraPosition, and BackInit disables the component so that
 * input stops for the ending.
 */
#include "level/play/CurrentLevelManager.h"

#include <cmath>

#include "config/DragConfig.h"
#include "config/GlobalFunc.h"
#include "data/DataManager.h"
#include "flow/GameManager.h"
#include "fx/Arrowhead.h"
#include "level/boxes/OrganizeBox.h"
#include "level/boxes/Storagebox.h"
#include "level/drag/BaseFunitureRayCast.h"
#include "level/drag/CurrentLevelColliderManager.h"
#include "level/drag/DrawersRaycast.h"
#include "level/drag/Raycaster.h"
#include "level/furniture/BaseFurniture.h"
#include "level/furniture/ObjType.h"
#include "level/play/CurrentLevelFunitureManager.h"
#include "level/play/CurrentLevelSaver.h"
#include "level/play/LevelBrush.h"
#include "level/play/LevelContext.h"
#include "level/play/LevelHud.h"
#include "level/play/LevelServices.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "ui/UIManager.h"
#include "ui/UIName.h"

namespace th {

TH_COMPONENT(CurrentLevelManager, MoveSpeed, LevelUI, Collider, Saver, Effect, MainCamera, _CameraDefaultPos,
             EndingCamera, zoomSpeed, minZoom, maxZoom, CameraBackTime, delayTime, GameEndignMaxroom);

CurrentLevelManager::CurrentLevelManager(const CurrentLevelManager& other) = default;

namespace {

// The static local registers the hook once per process, however many levels are played. Instance
// is static and outlives the scene, so an engine reset has to clear it.
void ForgetInstanceOnReset() {
    static const bool hooked = [] {
        Engine::AddResetHook([] { CurrentLevelManager::Instance = nullptr; });
        return true;
    }();
    (void)hooked;
}

Vector3 PointerPosition() {
    return Input::mousePosition();
}

Vector3 Flat(Vector2 p) {
    return Vector3(p.x, p.y, 0.0f);
}

}  // namespace

// ---- lifecycle ----

void CurrentLevelManager::Awake() {
    ForgetInstanceOnReset();
    Instance = this;
}

void CurrentLevelManager::Start() {
    if (!_raycaster) _raycaster = std::make_shared<Raycaster>();
    if (Camera* camera = MainCamera.get()) {
        // The authored size becomes the zoom-out limit and the authored position the pan centre.
        // Both are read before the reference camera is applied, so the reference changes the
        // starting view but not the limits.
        maxZoom = camera->orthographicSize;
        _vCamLimit = camera->transform()->localPosition();
        ComputeScreenToWorldRatio();
        const float size = camera->orthographicSize;
        initialCameraBounds = Bounds(_vCamLimit, Vector3(size * camera->aspect(), size, 0.0f) * 2.0f);
        if (Camera* reference = _CameraDefaultPos.get()) {
            camera->transform()->SetLocalPosition(reference->transform()->localPosition());
            camera->orthographicSize = reference->orthographicSize;
        }
    }
    // The saver must come first: LevelSteep below holds the loaded step only after this call.
    // Without a saver the level begins at AddtoNewfurniture.
    if (Saver) Saver->Init();
    if (Collider) Collider->Init();
    if (LevelUI) LevelUI->Init();
    _context = std::make_shared<LevelContext>(this);
    _context->Begin(Saver ? Saver->Saver.LevelSteep : LevelStep::AddtoNewfurniture);
}

void CurrentLevelManager::OnDestroy() {
    // Another controller may already have taken over Instance, so this one clears it only when it
    // is still its own.
    if (Instance.get() == this) Instance = nullptr;
}

// ---- the step machine and the room's controls ----

void CurrentLevelManager::FinishStep() {
    if (_context) _context->FinishStep();
}

void CurrentLevelManager::NextStatu() {
    if (_context) _context->Next();
}

// Empty slots and pieces without furniture are not counted. Both branches set the highlight, so a
// repeated call also clears pieces put right since the last one.
int32_t CurrentLevelManager::ChecknotPlaceObj() {
    if (!Saver) return 0;
    int32_t misplaced = 0;
    for (const Ptr<BaseFunitureRayCast>& piece : Saver->DragFuniture) {
        if (!piece || !piece->Furniture) continue;
        if (dynamic_cast<const DrawersRaycast*>(piece.get())) continue;  // part of its cabinet, never put
        if (piece->Furniture->PlaceAddStar()) {
            piece->SetHighLight(false);
        } else {
            piece->SetHighLight(true);
            ++misplaced;
        }
    }
    return misplaced;
}

void CurrentLevelManager::SetRoomFuniture(bool bVis) {
    SetBrushVis(bVis);
    SetFunitureBtn(bVis);
}

void CurrentLevelManager::SetBrushVis(bool bVis) {
    if (!Saver) return;
    for (const Ptr<LevelBrush>& brush : Saver->BrushManagers)
        if (brush) brush->gameObject()->SetActive(bVis);
}

void CurrentLevelManager::SetFunitureBtn(bool bVis) {
    if (!Saver) return;
    for (const Ptr<CurrentLevelFunitureManager>& slot : Saver->FunitureManagers)
        if (slot && !slot->IsActiveBeginGame) slot->SetFunitureBtn(bVis);
}

void CurrentLevelManager::SetOrgBox(bool bVis) {
    if (!Saver) return;
    for (const Ptr<OrganizeBox>& box : Saver->OrganizeBoxs)
        if (box) box->gameObject()->SetActive(bVis);
}

void CurrentLevelManager::StorBox(bool bVis) {
    if (!Saver) return;
    for (const Ptr<Storagebox>& box : Saver->Storageboxs)
        if (box) box->gameObject()->SetActive(bVis);
}

// Does nothing without a first storage box; later boxes are not tried. A piece without a RayCast
// stays where it is.
void CurrentLevelManager::StoreAllFurniture() {
    if (!Saver || Saver->Storageboxs.empty() || !Saver->Storageboxs.front()) return;
    Storagebox* box = Saver->Storageboxs.front().get();
    if (Effect) Effect->PlayUpdateFUniture(Vector3::zero(), Vector3::one());
    for (BaseFurniture* piece : GetComponentsInChildren<BaseFurniture>()) {
        if (piece->RayCast) box->StorageFuniture(piece->RayCast.get());
    }
}

// ---- guide arrow ----

bool CurrentLevelManager::AddGuideLine(const std::string& strStartObj, const std::string& strEndObj,
                                       GameObject* goArrow) {
    goGlineStart = GameObject::Find(strStartObj);
    goGlineEnd = GameObject::Find(strEndObj);
    if (!goGlineEnd) {
        Debug::LogError("未找到拖动引导终点" + strEndObj);
        return false;
    }
    if (!goGlineStart) {
        Debug::LogError("未找到引导拖动起点" + strStartObj);
        return false;
    }
    Vector3 target = goGlineEnd->transform()->position();
    // The end may be the surface itself or the parent of a FunitureHeap child that is the surface.
    // With a place collider, the arrow aims at the centre of its bounds and goGlineEnd becomes the
    // collider's object.
    ObjType* surface = goGlineEnd->GetComponent<ObjType>();
    if (!surface) {
        if (Transform* heap = goGlineEnd->transform()->Find(GlobalFunc::FunitureHeap))
            surface = heap->gameObject()->GetComponent<ObjType>();
    }
    if (surface) {
        if (th::Collider* place = surface->GetPlaceCollider()) {
            target = place->bounds().center;
            goGlineEnd = place->gameObject();
        } else {
            target = Vector3::zero();
        }
    }
    if (goArrow) {
        goArrow->transform()->SetPosition(goGlineStart->transform()->position());
        // The arrow runs from where it stands to its end node; its finger turns to the room's camera.
        Arrowhead* arrow = goArrow->GetComponent<Arrowhead>();
        if (arrow) arrow->mainCamera = MainCamera;
        // The arrow's own EndTransform wins over a child named End. It is placed after the arrow
        // has moved, because moving the parent would carry a child off the target.
        Transform* end =
            arrow && arrow->EndTransform ? arrow->EndTransform.get() : goArrow->transform()->Find("End");
        if (end) end->SetPosition(target);
    }
    return true;
}

// ---- the end of the level ----

void CurrentLevelManager::BackInit() {
    Camera* camera = MainCamera.get();
    if (camera) DOLocalMove(camera->transform(), Vector3::zero(), CameraBackTime);
    if (EndingCamera) EndingCamera->gameObject()->SetActive(true);
    SetEnabled(false);
    if (camera) {
        Ptr<CurrentLevelManager> self = this;
        // The tween writes the size directly, without the clamp of ZoomCamera, so the ending can
        // widen the view past maxZoom. The callbacks test self because the level may be destroyed
        // during the move or the delay.
        Tweens::To<float>(
            camera, [camera] { return camera->orthographicSize; },
            [camera](float size) { camera->orthographicSize = size; }, GameEndignMaxroom, CameraBackTime)
            .OnComplete([self] {
                if (!self) return;
                Tweens::DelayedCall(
                    self->delayTime,
                    [self] {
                        if (self) self->OpenEndingPanel();
                    },
                    true);
            });
    } else {
        OpenEndingPanel();
    }
    if (LevelUI) LevelUI->gameObject()->SetActive(false);
    SetBrushVis(false);
}

void CurrentLevelManager::OpenEndingPanel() {
    UIManager* panels = UIManager::Instance.get();
    if (!panels) return;
    GameManager* game = GameManager::Instance.get();
    const DataManager* data = game ? game->DataManager.get() : nullptr;
    const bool firstLevel = data && data->CurrentLevelId() == 1;
    panels->ShowPanel(firstLevel ? UIName::LevelFinishWinUI : UIName::GameEendingUI, {}, nullptr).Forget();
}

// ---- input ----

void CurrentLevelManager::Update() {
    // A second finger put down while a piece is held runs neither routine, so the camera does not
    // pan or zoom under the piece.
    if (Input::touchCount() < 2) {
        PointerRoutine();
    } else if (!CurrentRaycastobj) {
        PinchRoutine();
    }
    // A piece still held after the pointer let go (the release was missed) is put down.
    if (!Input::GetMouseButton(0) && CurrentRaycastobj) {
        // The field is cleared before EndDrag, so code that runs during the drop finds no piece
        // held; the local copy still reaches it.
        Ptr<BaseFunitureRayCast> piece = CurrentRaycastobj;
        CurrentRaycastobj = nullptr;
        piece->EndDrag(PointerPosition() == lastPosion);
    }
}

void CurrentLevelManager::PointerRoutine() {
    Camera* camera = MainCamera.get();
    if (!camera || !_raycaster) return;
    const Vector3 position = PointerPosition();
    const bool masked = LevelServices::isInMaskGuide();
    Raycaster& raycaster = *_raycaster;

    if (Input::GetMouseButtonDown(0)) {
        lastPosion = position;
        raycaster.Ray = camera->ScreenPointToRay(position);
        if (!isDragCamera) {
            if (raycaster.BeginRaycast()) {
                const th::Collider* hit = raycaster.RaycastHitRasult.collider.get();
                CurrentRaycastobj = hit ? hit->gameObject()->GetComponent<BaseFunitureRayCast>() : nullptr;
                if (CurrentRaycastobj && !CurrentRaycastobj->IsVirtualFuniture()) {
                    // Under the mask guide the piece is still remembered, so its release reaches
                    // EndDrag and sends the click event, but it cannot be dragged.
                    if (!masked) {
                        // CurrentRaycastobj must be set by now, as getInputPosion takes the offset
                        // from it. The unshifted ray chose the piece; this shifted one drags it.
                        raycaster.Ray = camera->ScreenPointToRay(getInputPosion(position));
                        CurrentRaycastobj->BeginDrag(raycaster.Ray);
                    }
                } else {
                    CurrentRaycastobj = nullptr;
                    StartPan(position);
                }
            } else if (!raycaster.RaycastUI()) {
                StartPan(position);
            }
        }
    }

    if (isDragCamera) {
        if (masked) return;
        if (Input::GetMouseButton(0)) dragMainCamera(position);
        if (Input::GetMouseButtonUp(0)) isDragCamera = false;
        return;
    }

    // lastPosion is the press point, not last frame's position, so the piece does not stir until
    // the pointer leaves that pixel. A finger then resting at the screen edge still scrolls on
    // each frame.
    if (Input::GetMouseButton(0) && CurrentRaycastobj && position != lastPosion && !masked) {
        raycaster.Ray = camera->ScreenPointToRay(getInputPosion(position));
        CurrentRaycastobj->OnDrag(raycaster.Ray);
        EdgeScroll(position);
    }

    if (Input::GetMouseButtonUp(0) && CurrentRaycastobj) {
        Ptr<BaseFunitureRayCast> piece = CurrentRaycastobj;
        CurrentRaycastobj = nullptr;
        piece->EndDrag(position == lastPosion);
        if (piece) GlobalFunc::N(GameEvent::FunitureClick, piece->gameObject()->name());
    }
}

// Each axis yields -MoveSpeed, 0 or MoveSpeed. On a screen 1080 pixels wide, x up to 100 scrolls
// left and x from 980 scrolls right. The caller must have a MainCamera; PointerRoutine checks that
// first.
void CurrentLevelManager::EdgeScroll(Vector3 position) {
    auto step = [this](float at, int extent) {
        if (at <= static_cast<float>(CameraFloowWidth)) return -MoveSpeed;
        if (at >= static_cast<float>(extent - CameraFloowWidth)) return MoveSpeed;
        return 0.0f;
    };
    float x = step(position.x, Screen::width());
    float y = step(position.y, Screen::height());
    if (x == 0.0f && y == 0.0f) return;
    const float speed = _dragConfig ? _dragConfig->DragObjCameraSpeed : 1.0f;
    Transform* camera = MainCamera->transform();
    camera->SetLocalPosition(camera->localPosition() + Vector3(x * speed, y * speed, 0.0f));
    ClampCameraPosition();
}

Vector3 CurrentLevelManager::getInputPosion(Vector3 position) const {
    return position + DragRayOffset(CurrentRaycastobj.get());
}

// A screen 2400 pixels high gives a scale of 1.25, so an authored offset of 80 becomes 100 pixels;
// z is not scaled. Without an override or a loaded tuning, DragConfig's defaults apply.
Vector3 CurrentLevelManager::DragRayOffset(const BaseFunitureRayCast* piece) const {
    const Vector3 authored = piece && piece->OverriderOffset
                                 ? piece->BaseOffset
                                 : (_dragConfig ? _dragConfig->MoveRayOffset : DragConfig{}.MoveRayOffset);
    const float scale = static_cast<float>(Screen::height()) / kReferenceScreenHeight;
    return Vector3(authored.x * scale, authored.y * scale, authored.z);
}

// An orthographic view is twice its size high. Size 5 on a 1000 by 2000 screen gives 10 / 2000 =
// 0.005 units per pixel, and x gives the same. The ratio must be recomputed after a zoom.
void CurrentLevelManager::ComputeScreenToWorldRatio() {
    const Camera* camera = MainCamera.get();
    if (!camera) return;
    const float size = camera->orthographicSize;
    screenToWorldRatio = Vector3(2.0f * size * camera->aspect() / static_cast<float>(Screen::width()),
                                 2.0f * size / static_cast<float>(Screen::height()), 1.0f);
}

void CurrentLevelManager::StartPan(Vector3 position) {
    ComputeScreenToWorldRatio();
    lastMousePosition = position;
    isDragCamera = true;
}

void CurrentLevelManager::dragMainCamera(Vector3 position) {
    delta = position - lastMousePosition;
    move = Vector3(-delta.x * screenToWorldRatio.x, -delta.y * screenToWorldRatio.y, 0.0f);
    Transform* camera = MainCamera->transform();
    camera->SetLocalPosition(camera->localPosition() + move);
    lastMousePosition = position;
    ClampCameraPosition();
}

// The range shrinks as the view widens. With maxZoom 5.5, size 5 and aspect 0.5, the camera may
// stray 0.25 in x and 0.5 in y from _vCamLimit; at maxZoom it is held at the centre.
void CurrentLevelManager::ClampCameraPosition() {
    Camera* camera = MainCamera.get();
    if (!camera) return;
    const float size = camera->orthographicSize;
    const float halfX = (maxZoom - size) * 0.5f;
    const float halfY = (maxZoom - size) / (2.0f * camera->aspect());
    Vector3 p = camera->transform()->localPosition();
    p.x = Mathf::Clamp(p.x, _vCamLimit.x - halfX, _vCamLimit.x + halfX);
    p.y = Mathf::Clamp(p.y, _vCamLimit.y - halfY, _vCamLimit.y + halfY);
    camera->transform()->SetLocalPosition(p);
}

void CurrentLevelManager::PinchRoutine() {
    if (Input::touchCount() != 2 || !MainCamera) return;
    const Touch& a = Input::GetTouch(0);
    const Touch& b = Input::GetTouch(1);
    const Vector3 middle = Flat((a.position + b.position) * 0.5f);
    const float distance = Vector2::Distance(a.position, b.position);
    auto either = [&](TouchPhase phase) { return a.phase == phase || b.phase == phase; };
    // A finger landing restarts the pan from the midpoint, so a one-finger pan turns into a pinch
    // without a jump.
    if (either(TouchPhase::Began)) {
        isPinching = true;
        initialDistance = distance;
        StartPan(middle);
    } else if (either(TouchPhase::Moved) && isPinching) {
        // The last pinch step may have changed the size, so the ratio is refreshed before panning.
        // Storing the current distance afterwards makes each step zoom only by the newest change.
        ComputeScreenToWorldRatio();
        dragMainCamera(middle);
        ZoomCamera(initialDistance - distance);
        initialDistance = distance;
    } else if (either(TouchPhase::Ended)) {
        isPinching = false;
        isDragCamera = false;
    }
}

void CurrentLevelManager::ZoomCamera(float deltaMagnitudeDiff) {
    Camera* camera = MainCamera.get();
    const Vector3 centre(static_cast<float>(Screen::width() / 2), static_cast<float>(Screen::height() / 2),
                         camera->nearClipPlane);
    const Vector3 c = camera->ScreenToWorldPoint(centre);
    const float o = camera->orthographicSize;
    // A positive difference means the fingers closed, which widens the view. With zoomSpeed 0.1
    // and a 0.02 second frame, closing by 10 pixels turns size 5.2 into 5.2 / 0.98, about 5.31.
    float n = o / (1.0f - zoomSpeed * deltaMagnitudeDiff * Time::deltaTime());
    n = Mathf::Clamp(n, minZoom, maxZoom);
    camera->orthographicSize = n;
    Transform* t = camera->transform();
    t->SetPosition(t->position() + (c - t->position()) * (1.0f - n / o));
    // The point c lies on the near plane, so the shift can change depth; local z is put back to 0.
    // The clamp comes last because it depends on the new size.
    Vector3 local = t->localPosition();
    local.z = 0.0f;
    t->SetLocalPosition(local);
    ClampCameraPosition();
}

}  // namespace th
