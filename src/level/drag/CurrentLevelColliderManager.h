#pragma once

#include <deque>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ptr.h"
#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"

namespace th {

class BaseFunitureRayCast;
class Collider;
class CurrentLevelSaver;
class ObjType;

// The level's placement test: may a dragged piece (and what it carries) stand where the landing put
// it, against the surface's side planes, the room's fixed colliders and every standing piece; and if
// not, is there a free spot flush against the thing that blocks it, unturned or turned.
class CurrentLevelColliderManager : public Behaviour {
public:
    Ptr<CurrentLevelSaver> _Saver;                // its DragFuniture list is the set of pieces tested against
    std::vector<Ptr<Collider>> BoxObjTypeBounds;  // fixed colliders pieces may not enter
    std::unique_ptr<std::unordered_set<const Collider*>> _hashSet;  // made by Init; not used further
    static constexpr float min = 0.001f;                            // tolerance of CheckOverlaps

    CurrentLevelColliderManager() = default;
    CurrentLevelColliderManager(const CurrentLevelColliderManager& other);

    void Init();

    // The full test with the nudge search. `point` is the landing position; it becomes the free spot
    // when the piece is moved to one.
    bool doPutTest(BaseFunitureRayCast* bfray, ObjType* objType, Vector3& point);
    // The plain test at the piece's current pose; objPut may be null. placeBunds gets the bounds of the
    // last thing that blocked the piece, or the empty bounds.
    bool CheckColliderCanput(BaseFunitureRayCast* bfray, ObjType* objPut, Bounds& placeBunds);
    // Whether any standing piece collides with the collider.
    bool CheckColliderWithDragobj(const Collider* collider) const;

    // A penetrates B deeper than 0.01, or at all when A would leave B straight upwards (A above).
    static bool CheckMeshColliderCollision(const Collider* colliderA, const Collider* colliderB);
    // Different colliders penetrating by 0.01 or more.
    static bool AreCollidersIntersecting(const Collider* colliderA, const Collider* colliderB);
    // Two bounds overlap unless they are more than `min` apart on some axis.
    static bool CheckOverlaps(const Bounds& b1, const Bounds& b2);

    // The nudge search around placeBounds: the four sides, nearest side first.
    bool PutTestByBounds(BaseFunitureRayCast* bfray, const Bounds& placeBounds, ObjType* objType,
                         Vector3& point);
    bool testColliderPut(BaseFunitureRayCast* bfray, ObjType* objType, Vector3& point,
                         std::deque<Vector3>& queDirection, const Bounds& placeBounds);

protected:
    bool receivesUpdates() const override { return false; }
};

}  // namespace th
