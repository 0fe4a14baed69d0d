#pragma once

#include <cstdint>
#include <vector>

#include "level/drag/BaseFunitureRayCast.h"
#include "platform/core/Ptr.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/EnumNames.h"
#include "platform/tween/Tween.h"

namespace th {

class CurrentLevelColliderManager;
class ObjType;

// How a drawer or cabinet door moves between its closed and open poses.
enum class EOpenType : int32_t { Draw = 0, Rotate = 1 };  // slides along its local position; swings

// A drawer or cabinet door. It is never dragged: a press, then the finger lifting (a tap or a drag
// alike), opens or closes it. The move stops where it would push into a fixed collider or a standing
// piece, and the surfaces inside can be reached only while it is open.
class DrawersRaycast : public BaseFunitureRayCast {
public:
    std::vector<Ptr<ObjType>> DrawerObjs;  // the surfaces inside
    Vector3 targetPosion;                  // open pose: local position (Draw) or local Euler degrees (Rotate)
    Vector3 initPosion;                    // closed pose, the same way
    float closeTIme = 0.5f;                // seconds to close
    float OpenTIme = 0.5f;                 // seconds to open
    bool isWorking = false;                // a move is under way
    bool DrawerState = false;              // open
    EOpenType OpenType = EOpenType::Draw;

    DrawersRaycast() = default;
    DrawersRaycast(const DrawersRaycast& other);

    // Restores the drawer from its record: it is never put, only open or closed.
    void Init(const FunitureMessage& message) override;
    void BeginDrag(const Ray& ray) override;
    void OnDrag(const Ray& ray) override;
    void EndDrag(bool hasMove) override;

    // Moves towards the pose over drawTime seconds, stopping early where it is blocked.
    void DoDraw(Vector3 pos, float drawTime);
    // Each step of a move: stops the move at the first contact.
    void CheckPosition();
    // A move that got all the way.
    void endDrag();

private:
    void ShowInsides(bool enabled);
    bool TouchesStandingPiece(const CurrentLevelColliderManager& tester) const;
    Tween move_;
    Vector3 freePosition_;  // the last local pose of the move that touched nothing
    Quaternion freeRotation_;
};

}  // namespace th

TH_ENUM(th::EOpenType, Draw, Rotate);
