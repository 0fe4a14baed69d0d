#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "level/furniture/LevelEffect.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ptr.h"
#include "platform/math/Bounds.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"

namespace th {

class BaseFunitureRayCast;
class Camera;
class CurrentLevelColliderManager;
class CurrentLevelSaver;
class GameObject;
class LevelContext;
class LevelHud;
class Raycaster;
struct DragConfig;

// The per-level controller: the level's singleton, its camera and input. Each frame it turns the
// pointer into piece drags (the drag ray passes above and to the right of the finger, so the piece is
// not hidden under it), camera pans that follow the finger and pinch zooms; a dragged piece at a
// screen edge scrolls the camera. It starts the level's step machine at the saved step, flags
// misplaced pieces at the end of the drag step, draws the tutorial's guide arrow and plays the camera
// move that ends the level.
class CurrentLevelManager : public Behaviour {
public:
    static constexpr int32_t CameraFloowWidth = 100;  // screen pixels of the edge band that scrolls
    float MoveSpeed = 0.1f;                           // edge scroll per frame, world units
    Ptr<LevelHud> LevelUI;
    Ptr<CurrentLevelColliderManager> Collider;
    Ptr<CurrentLevelSaver> Saver;
    Ptr<LevelEffect> Effect;  // the level's effect player
    Ptr<Camera> MainCamera;
    Ptr<Camera> _CameraDefaultPos;          // when set, its local position and size are the camera's at start
    std::shared_ptr<Raycaster> _raycaster;  // made when the level starts, shared by every piece
    Ptr<GameObject> goGlineStart;
    Ptr<GameObject> goGlineEnd;
    // The controller of the level being played; set as soon as the object exists.
    static inline Ptr<CurrentLevelManager> Instance;
    std::shared_ptr<const DragConfig> _dragConfig;  // the drag offset and edge-scroll speed
    Ptr<Camera> EndingCamera;
    std::shared_ptr<LevelContext> _context;  // the level's step machine
    Bounds initialCameraBounds;              // the view at start; recorded only
    Ptr<BaseFunitureRayCast> CurrentRaycastobj;
    Vector3 lastPosion;  // pointer at the last press, pixels
    bool isDragCamera = false;
    Vector3 screenToWorldRatio;  // world units per pixel
    Vector3 _vCamLimit;          // camera local position at start: the centre of the pan range
    Vector3 lastMousePosition;
    Vector3 delta;
    Vector3 move;
    float initialDistance = 0.0f;
    bool isPinching = false;
    float zoomSpeed = 0.1f;
    float minZoom = 5.0f;
    float maxZoom = 5.5f;  // the camera's own size at start
    float CameraBackTime = 0.3f;
    float delayTime = 2.0f;  // seconds between the ending camera move and the ending panel
    float GameEndignMaxroom = 8.0f;

    CurrentLevelManager() = default;
    CurrentLevelManager(const CurrentLevelManager& other);

    // One more action of the current step is done.
    void FinishStep();
    // The next step.
    void NextStatu();
    // Highlights every piece not standing where it earns its star (drawers excepted) and clears the
    // highlight of the others; returns how many are highlighted.
    int32_t ChecknotPlaceObj();
    void SetRoomFuniture(bool bVis);
    void SetBrushVis(bool bVis);
    void SetFunitureBtn(bool bVis);
    void SetOrgBox(bool bVis);
    void StorBox(bool bVis);
    // The clean-all action: every piece of the room goes into the first storage box.
    void StoreAllFurniture();
    // Places the tutorial's arrow from one named object to another (a surface's place collider when
    // the end is a surface). False, with an error, when either end is missing.
    bool AddGuideLine(const std::string& strStartObj, const std::string& strEndObj, GameObject* goArrow);
    // The end of the level: the camera glides back and widens, level input stops, the HUD goes, and
    // the ending panel opens a little later.
    void BackInit();

    // The drag point for a press at `position`: offset so the piece shows beside the finger.
    Vector3 getInputPosion(Vector3 position) const;
    // How far the drag ray of `piece` passes from the finger on this screen, in pixels: the piece's
    // own offset when it overrides the level's, else the drag tuning's. Both are written for the
    // reference screen (`kReferenceScreenHeight` high) and shrink or grow with the screen's height,
    // so the piece sits as far above the finger, and every surface stays reachable, on any phone.
    Vector3 DragRayOffset(const BaseFunitureRayCast* piece) const;
    static constexpr float kReferenceScreenHeight = 1920.0f;
    // Keeps the camera inside the pan range its zoom allows.
    void ClampCameraPosition();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void PointerRoutine();
    void PinchRoutine();
    void StartPan(Vector3 position);
    void dragMainCamera(Vector3 position);
    void ZoomCamera(float deltaMagnitudeDiff);
    void ComputeScreenToWorldRatio();
    void EdgeScroll(Vector3 position);
    // Ends the drag of the current piece (a tap when the pointer is where it pressed) and lets go of it.
    void ReleaseCurrent(Vector3 position);
    void OpenEndingPanel();
};

}  // namespace th
