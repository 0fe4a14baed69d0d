/*
 * Decides whether a piece may stand where its transform is now, and searches for a free spot close
 * by when it may not. CheckColliderCanput gives the verdict and reports the bounds of a blocker;
 * doPutTest uses these to try the piece turned, then nudged against the blocker's sides. The tests
 * read live collider poses, so the search moves and turns the piece itself, and a successful
 * search leaves it in the pose it found. Fixed colliders come from BoxObjTypeBounds, movable
 * pieces from the saver's DragFuniture, where only Active ones count.
 */
#include "level/drag/CurrentLevelColliderManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "level/drag/BaseFunitureRayCast.h"
#include "level/drag/PendantRaycast.h"
#include "level/furniture/ObjType.h"
#include "level/play/CurrentLevelSaver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Debug.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/ComponentRegistry.h"

namespace th {

TH_COMPONENT(CurrentLevelColliderManager, _Saver, BoxObjTypeBounds);

namespace {

// A fixed collider under a piece may sink into it by this much; standing pieces may touch by less.
constexpr float kContactDepth = 0.01f;

// A null collider counts as no contact, and direction and depth then keep the caller's values.
bool Penetration(const Collider* a, const Collider* b, Vector3& direction, float& depth) {
    if (!a || !b) return false;
    const Transform* ta = a->transform();
    const Transform* tb = b->transform();
    return Physics::ComputePenetration(a, ta->position(), ta->rotation(), b, tb->position(), tb->rotation(),
                                       direction, depth);
}

// A vector as the log writes it: two decimals per component.
std::string VectorText(Vector3 v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return text;
}

// Searches the parents too, inactive ones included, because the collider may sit on a child of the
// surface object.
bool UnderPieceTop(const Collider* fixed) {
    for (const ObjType* surface : fixed->gameObject()->GetComponentsInParent<ObjType>(true)) {
        if (surface->Type == th::Type::拖动物体) return true;
    }
    return false;
}

bool Carries(const BaseFunitureRayCast* bfray, const BaseFunitureRayCast* other) {
    const auto& carried = bfray->PutthisFunitureRayCast;
    return std::any_of(carried.begin(), carried.end(),
                       [other](const Ptr<BaseFunitureRayCast>& p) { return p.get() == other; });
}

}  // namespace

CurrentLevelColliderManager::CurrentLevelColliderManager(const CurrentLevelColliderManager& other)
    : Behaviour(other), _Saver(other._Saver), BoxObjTypeBounds(other.BoxObjTypeBounds) {}

void CurrentLevelColliderManager::Init() {
    _hashSet = std::make_unique<std::unordered_set<const Collider*>>();
}

// ---- primitive tests ----

bool CurrentLevelColliderManager::CheckMeshColliderCollision(const Collider* colliderA,
                                                             const Collider* colliderB) {
    // Direction is the way colliderA would have to move to come free. With the fixed collider as
    // A, a piece resting 0.005 deep on it pushes it down and passes, while a push straight up
    // means the piece reaches into it from below, which counts at whatever depth.
    Vector3 direction;
    float depth = 0.0f;
    if (!Penetration(colliderA, colliderB, direction, depth)) return false;
    return depth > kContactDepth || direction == Vector3::up();
}

bool CurrentLevelColliderManager::AreCollidersIntersecting(const Collider* colliderA,
                                                           const Collider* colliderB) {
    // A piece is itself in the list it is tested against, so its own collider must not count.
    // Unlike the test for fixed colliders, a depth of exactly kContactDepth is already a hit, and
    // direction plays no part.
    if (colliderA == colliderB) return false;
    Vector3 direction;
    float depth = 0.0f;
    return Penetration(colliderA, colliderB, direction, depth) && depth >= kContactDepth;
}

bool CurrentLevelColliderManager::CheckOverlaps(const Bounds& b1, const Bounds& b2) {
    Vector3 min1 = b1.min(), max1 = b1.max(), min2 = b2.min(), max2 = b2.max();
    for (int axis = 0; axis < 3; ++axis) {
        // The boxes are apart as soon as the gap on one axis exceeds the member min; a smaller gap
        // still counts as overlapping.
        if (min1[axis] - max2[axis] > min || min2[axis] - max1[axis] > min) return false;
    }
    return true;
}

bool CurrentLevelColliderManager::CheckColliderWithDragobj(const Collider* collider) const {
    if (!_Saver) return false;
    for (const Ptr<BaseFunitureRayCast>& piece : _Saver->DragFuniture) {
        if (!piece || piece->Message.FunitureState != FunitureState::Active) continue;
        if (CheckMeshColliderCollision(collider, piece->Boxcollider.get())) return true;
    }
    return false;
}

// ---- plain test ----

bool CurrentLevelColliderManager::CheckColliderCanput(BaseFunitureRayCast* bfray, ObjType* objPut,
                                                      Bounds& placeBunds) {
    // Cleared first so that a blocker from an earlier call can't steer the nudge. After a refusal
    // it can still be zero, for example when the surface itself rejects the piece, and
    // PutTestByBounds then gives up.
    placeBunds = Bounds();
    if (objPut && !objPut->CheckAttachCollider(bfray)) return false;
    const Collider* own = bfray->Boxcollider.get();

    for (const Ptr<Collider>& fixed : BoxObjTypeBounds) {
        if (!fixed || !fixed->gameObject()->activeInHierarchy() ||
            !CheckMeshColliderCollision(fixed.get(), own)) {
            continue;
        }
        // The top of a movable piece gives a place to nudge around.
        if (UnderPieceTop(fixed.get())) placeBunds = fixed->bounds();
        // A collider on the piece's own object moves with it and can't block it.
        if (fixed->gameObject() != bfray->gameObject()) return false;
    }

    if (_Saver) {
        for (const Ptr<BaseFunitureRayCast>& standing : _Saver->DragFuniture) {
            if (!standing || standing->Message.FunitureState != FunitureState::Active ||
                !AreCollidersIntersecting(standing->Boxcollider.get(), own)) {
                continue;
            }
            placeBunds = standing->Boxcollider->bounds();
            // What stands on the piece travels with it, so contact between the two is no obstacle.
            if (Carries(bfray, standing.get())) continue;
            Debug::LogWarning("和其他家具有碰撞" + (objPut ? objPut->gameObject()->name() : std::string()) +
                              VectorText(placeBunds.size()) + standing->gameObject()->name() +
                              "            " + bfray->gameObject()->name());
            return false;
        }
    }

    // Everything the piece carries must be free too.
    for (size_t i = 1; i < bfray->PutthisFunitureRayCast.size(); ++i) {
        // Index 0 is the piece itself, so starting there would recurse without end. Each carried
        // piece gets the same full test, including the surface's own check, and overwrites
        // placeBunds.
        BaseFunitureRayCast* carried = bfray->PutthisFunitureRayCast[i].get();
        if (carried && !CheckColliderCanput(carried, objPut, placeBunds)) return false;
    }
    return true;
}

// ---- full test with nudge ----

bool CurrentLevelColliderManager::doPutTest(BaseFunitureRayCast* bfray, ObjType* objType, Vector3& point) {
    const Vector3 start = bfray->transform()->position();
    Bounds blocker;
    // The cheapest answer comes first: if the piece fits as it stands, nothing is moved and point
    // keeps the caller's value.
    if (CheckColliderCanput(bfray, objType, blocker)) return true;
    // A PendantRaycast piece is neither turned nor nudged; it fits at its spot or is refused.
    if (dynamic_cast<PendantRaycast*>(bfray)) return false;

    if (!bfray->IsTurned() && bfray->doRotateCheck()) {
        float lift = 0.0f;
        // Tries the turn on the spot before moving the piece sideways, and undoes it if that
        // doesn't fit either.
        Vector3 before = bfray->DoFunitureRotate(lift);
        if (CheckColliderCanput(bfray, objType, blocker)) return true;
        bfray->DoFunitureRoateBack(before);
    }
    // Nudging compares an unturned with a turned spot, so it is left out for a piece that already
    // stands turned or may not turn.
    if (bfray->IsTurned() || !bfray->doRotateCheck()) return false;

    // Both searches go round the same blocker, the one reported by the turned test just above.
    bool unturnedFree = PutTestByBounds(bfray, blocker, objType, point);
    Vector3 unturnedSpot = bfray->transform()->position();

    // The first search has moved the piece, so it returns to the start to give the turned search
    // the same origin.
    bfray->setPosion(start);
    float lift = 0.0f;
    bfray->DoFunitureRotate(lift);
    bool turnedFree = PutTestByBounds(bfray, blocker, objType, point);
    Vector3 turnedSpot = bfray->transform()->position();

    // With both spots free, the one nearer the blocker's centre wins, and a tie goes to the turned
    // one: turned at 0.9 against unturned at 1.2 keeps the turn.
    if (unturnedFree && turnedFree &&
        !(Vector3::Distance(turnedSpot, blocker.center) > Vector3::Distance(unturnedSpot, blocker.center))) {
        point = turnedSpot;
        return true;
    }
    if (unturnedFree) {
        // The piece is still turned and at the turned search's last position, so both its position
        // and its rotation have to go back.
        bfray->setPosion(unturnedSpot);
        bfray->DoFunitureRoateBack(unturnedSpot);
        point = unturnedSpot;
        return true;
    }
    // The turned search ran last, so the piece already stands in this pose.
    if (turnedFree) {
        point = turnedSpot;
        return true;
    }
    bfray->setPosion(start);
    Physics::SyncTransforms();
    return false;
}

bool CurrentLevelColliderManager::PutTestByBounds(BaseFunitureRayCast* bfray, const Bounds& placeBounds,
                                                  ObjType* objType, Vector3& point) {
    // Only a blocking piece, or a fixed collider under a piece's top, gives a place to nudge around.
    if (placeBounds.center == Vector3::zero() && placeBounds.extents == Vector3::zero()) return false;
    // Points from the blocker to the piece. Only its x and z parts are used, so a difference in
    // height doesn't affect the order of sides.
    Vector3 offset = bfray->transform()->position() - placeBounds.center;
    Vector3 gx = Vector3::Project(offset, Vector3::right());
    Vector3 gz = Vector3::Project(offset, Vector3::forward());

    // The side the piece already leans towards first, along the axis it is further off on.
    std::deque<Vector3> directions;
    Vector3 first = Vector3::Normalize(gx), second = Vector3::Normalize(gz);
    // An offset of 0.3 in x and -0.1 in z tries right, back, left, forward. Equal lengths keep x
    // first.
    if (gx.magnitude() < gz.magnitude()) std::swap(first, second);
    directions.push_back(first);
    directions.push_back(second);
    directions.push_back(-first);
    directions.push_back(-second);
    return testColliderPut(bfray, objType, point, directions, placeBounds);
}

// Takes directions off the queue until one fits. On failure the piece stays at the last spot
// tried, so the caller has to move it back.
bool CurrentLevelColliderManager::testColliderPut(BaseFunitureRayCast* bfray, ObjType* objType,
                                                  Vector3& point, std::deque<Vector3>& queDirection,
                                                  const Bounds& placeBounds) {
    while (!queDirection.empty()) {
        Vector3 dir = queDirection.front();
        queDirection.pop_front();

        Bounds own = bfray->Boxcollider ? bfray->Boxcollider->bounds() : Bounds();
        bool alongX = dir == Vector3::right() || dir == Vector3::left();
        // Half the blocker plus half the piece along the axis puts the two side by side: a blocker
        // centred at x = 2 with extent 0.5 and a piece with extent 0.2 give 2.7 to the right.
        float reach = alongX ? placeBounds.extents.x + own.extents.x : placeBounds.extents.z + own.extents.z;

        // Flush against the blocker's side.
        Vector3 piece = bfray->transform()->position();
        // The other horizontal coordinate becomes the blocker's centre, while the height stays, as
        // the directions from PutTestByBounds have no y part.
        bfray->setPosion(Vector3(placeBounds.center.x + dir.x * reach, piece.y + dir.y * reach,
                                 placeBounds.center.z + dir.z * reach));
        // Without this the test below could still see the collider at its previous spot.
        Physics::SyncTransforms();

        // A new blocker met at this spot isn't followed up; the search goes on round the first
        // one.
        Bounds ignored;
        if (CheckColliderCanput(bfray, objType, ignored)) {
            point = bfray->transform()->position();
            return true;
        }
    }
    return false;
}

}  // namespace th
