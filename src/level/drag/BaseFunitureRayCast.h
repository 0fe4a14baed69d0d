#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "level/furniture/FunitureMessage.h"
#include "level/furniture/HoldTrans.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ptr.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"

namespace th {

class BaseFurniture;
class BaseFurnitureAnnimation;
class BoxCollider;
class Collider;
class CurrentLevelColliderManager;
class GameObject;
class ObjType;
class Raycaster;
struct DragConfig;

// The drag component of a piece of furniture. The level controller hands it the drag ray when the
// player presses the piece and every frame the finger moves, and tells it when the finger lifts. While
// dragged the piece lands on the surface under the drag ray (resting on it, held inside its side
// planes, turned when that fits, refused where it would overlap other furniture, snapped flush against
// its neighbours) or floats see-through in front of the camera. On release it is put where it last
// landed, or goes back to where it was.
class BaseFunitureRayCast : public Behaviour {
public:
    Ptr<Collider> Boxcollider;  // the piece's collider (layer "Funiture")
    Ptr<BaseFurniture> Furniture;
    std::shared_ptr<Raycaster> _raycaster;  // the level controller's, shared by every piece
    Ptr<CurrentLevelColliderManager> _colliderManager;
    Ptr<ObjType> FunitureType;  // the piece's own top surface, when other pieces may stand on it
    // The piece and every piece standing on it, captured when a drag begins; the piece itself first.
    std::vector<Ptr<BaseFunitureRayCast>> PutthisFunitureRayCast;
    FunitureMessage Message;
    Ptr<BaseFurnitureAnnimation> _furnitureAnnimation;
    HoldTrans _holdTrans;                               // the pose to go back to
    bool _bDoRatateCheck = true;                        // whether the piece may be turned to fit
    Vector3 VRotateEuler = Vector3(0.0f, 90.0f, 0.0f);  // the turn tried when the piece does not fit
    Quaternion VQuaRoateCheck;
    Vector3 VHookEuler = Vector3(90.0f, 0.0f, 0.0f);  // the turn applied when hanging on a hook
    Quaternion VHookEulerCheck;
    Ptr<GameObject> HookNode;  // the point of the piece that sits on a hook point
    float attachDistance = 0.1f;
    bool bAutoAttach = true;

protected:
    bool _isVirtualFuniture = false;

public:
    bool OverriderOffset = false;
    Vector3 BaseOffset = Vector3(100.0f, 100.0f, 0.0f);  // screen pixels
    Ray currentRay;
    Ptr<ObjType> currentPutObj;  // the surface the piece was last confirmed on
    Vector3 HitPoint;
    Ptr<BoxCollider> JudgeColloder;  // the enlarged grab collider while the piece waits at a box

    BaseFunitureRayCast() = default;
    BaseFunitureRayCast(const BaseFunitureRayCast&) = default;

    bool doRotateCheck() const { return _bDoRatateCheck; }
    bool IsVirtualFuniture() const { return _isVirtualFuniture; }
    // Switches the floating display: see-through (true) or opaque, for the piece and what it carries.
    void SetIsVirtualFuniture(bool value);
    ObjType* CurrentPutObj() const;

    virtual FunitureMessage InitFunMessage(int32_t idx);
    virtual void HookRotate(ObjType* objType);
    // Turns the piece and lifts it so the bottom of its turned bounds keeps its height. Returns the
    // position before; `upY` gets the lift.
    virtual Vector3 DoFunitureRotate(float& upY);
    virtual void DoFunitureRoateBack(Vector3 pos);
    // Restores the piece from its saved record at level start.
    virtual void Init(const FunitureMessage& message);
    virtual void BeginDrag(const Ray& ray);
    virtual void OnConfirePos(ObjType* objType);
    virtual void UpdByPutOBj(ObjType* objType);
    virtual void OnDrag(const Ray& ray);
    // hasMove: the finger lifted where it pressed (a tap).
    virtual void EndDrag(bool hasMove);
    virtual Collider* GetCollider() const;
    virtual void dummyAnimation();
    virtual void setPosion(Vector3 posion);

    Vector3 GetSetScale() const;
    // The rotation the piece rests in, which a drag keeps while it moves the piece.
    virtual Quaternion GetSetRotation() const;
    // The rest rotation turned by VQuaRoateCheck, and whether the piece stands turned now.
    Quaternion TurnedRotation() const;
    bool IsTurned() const;

    void PutOnObj(ObjType* objtype);
    void SetPutObj(ObjType* objType);
    void PutthisFunitureColider(bool able);
    bool CheckFuniturePut(ObjType* objType, Vector3& point);
    void BecomeBigColloder();
    void BecomeSmallColloder();
    void SetHighLight(bool bHighLight);

    // Neighbour snap: closes the gap to the nearest pieces put on the surface before this one.
    void AttachToNearst(ObjType* objType, Vector3& point);
    std::vector<Collider*> GetNearstCollider(ObjType* objType) const;
    Vector3 GetAttachPosition(const std::vector<Collider*>& lstCollider) const;
    static float GetOffsetByAxis(float bound1Center, float bounds1Value, float bounds2Center,
                                 float bounds2Value, float MaxLen);

    // Back to the remembered pose, the model gliding home.
    void BackToDragPos();
    // Tells the boxes and the tutorial where the piece was put.
    void NoticeGuide();

    // The piece's drag tuning (the defaults when it has none).
    const DragConfig& Config() const;
    BaseFurnitureAnnimation* Animation() const;
    Raycaster& SharedRaycaster();
    CurrentLevelColliderManager* ColliderManager();

protected:
    void Awake() override;
    bool receivesUpdates() const override { return false; }

private:
    // The piece's position along the current drag ray at the float distance.
    Vector3 FloatPosition(const Ray& ray) const;

    // The life state when the drag began: a tap gives it back.
    FunitureState stateBeforeDrag_ = FunitureState::NotActive;
};

}  // namespace th
