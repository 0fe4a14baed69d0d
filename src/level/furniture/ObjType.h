#pragma once

#include <cstdint>
#include <vector>

#include "level/furniture/Type.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ptr.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"

namespace th {

class BaseFunitureRayCast;
class BaseFurniture;
class BoxCollider;
class Collider;
class CurrentLevelColliderManager;
class GameObject;

// A surface pieces can stand on: a wall, the floor, a table top, a shelf board, the top of a movable
// piece. Its collider catches the drag ray (layer "Room"); its side planes keep a landing piece inside
// the surface's area. It lists the pieces standing on it in the order they were put.
class ObjType : public Behaviour {
public:
    Vector3 dir;            // authored direction; the game does not read it
    int32_t ObjTypeId = 0;  // index in the level's surface list, given at level start
    th::Type Type = th::Type::占位;
    Ptr<CurrentLevelColliderManager> _colliderManager;
    // Side planes. For kinds other than the walls the last one is also the place collider.
    std::vector<Ptr<Collider>> AttractionplanesColloder;
    Ptr<Collider> collider;  // the collider the drag ray hits
    std::vector<Ptr<BaseFurniture>> lstPutFurnitures;
    Ptr<GameObject> PutDummy;  // when set, placed pieces go under it instead of under this object
    Vector3 hitResultDir;      // normal of the last drag-ray hit; recorded only

    ObjType() = default;
    ObjType(const ObjType&) = default;

    // The enabled flag of `collider`.
    bool ColloderState() const;
    void SetColloderState(bool enabled);

    Collider* GetCollider() const;
    BoxCollider* GetBoxCollider() const;
    // The walls' own collider; for every other kind the last side plane (none without side planes).
    Collider* GetPlaceCollider() const;

    // The piece leaves this surface: it is no longer listed.
    virtual void OnFunitureLevel(BaseFunitureRayCast* funitureRayCast);
    // The piece now stands here: listed once, after those put before it.
    virtual void OnFuniturePut(BaseFunitureRayCast* funitureRayCast);
    // Tries to land the dragged piece on this surface along the drag ray: contact, side-plane fit,
    // placement test, neighbour snap. True when the piece landed (and was confirmed here).
    virtual bool PutFurniture(BaseFunitureRayCast* funitureRay, const Ray& ray);

    // True unless some side plane penetrates the piece, at its current pose, by more than 0.01.
    bool CheckAttachCollider(const BaseFunitureRayCast* funiture) const;
    // The side-plane fit of the piece at `pos`, turned further by `extraRotation`: the piece may be pushed
    // back inside by one plane of each opposite pair, but fails when it touches both. Needs four planes.
    // On success `pos` becomes the pushed position and `pushed` tells whether any plane pushed.
    bool CheckAttachCollider(const BaseFunitureRayCast* funiture, Vector3& pos, Quaternion extraRotation,
                             bool& pushed) const;
    // Puts the piece in contact with this surface where the ray meets it, lifted clear of the surface
    // and fitted between the side planes (turned when that fits better). `hitPosion` gets the result.
    bool AttactPanle(const Ray& ray, BaseFunitureRayCast* funiture, Vector3& hitPosion);

    void SetHitResultDir(Vector3 hitDir) { hitResultDir = hitDir; }

    // Kinds the ordinary landing never confirms a piece on: storage box, attach, dispensing box.
    static bool NeverConfirms(th::Type kind);

protected:
    bool receivesUpdates() const override { return false; }

private:
    bool CheckOpSide(const Collider* a, const Collider* b, const BaseFunitureRayCast* funiture, Vector3& pos,
                     Quaternion extraRotation, bool& pushed) const;
    bool CheckHitPosPenat(const Collider* plane, const BaseFunitureRayCast* funiture, Vector3& pos,
                          Quaternion extraRotation, bool& pushed) const;
};

}  // namespace th
