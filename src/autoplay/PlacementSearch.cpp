/*
 * Matches a piece's placing rules against the surfaces listed in the level saver, then turns a
 * chosen surface into screen points to drag to. The surface lists share one filter and differ only
 * in whether the surface must also earn the star. The star test stands apart from the filter, so
 * it can be asked about a surface that is still switched off. Drop points are checked with the
 * drag ray itself, in the room as it stands at the call, so they go stale once the camera or the
 * pieces move.
 */
#include "autoplay/PlacementSearch.h"

#include <algorithm>
#include <cmath>

#include "autoplay/DrawerPlay.h"
#include "autoplay/HookPlay.h"
#include "autoplay/ScreenPoint.h"
#include "level/drag/BaseFunitureRayCast.h"
#include "level/drag/Raycaster.h"
#include "level/furniture/BaseFurniture.h"
#include "level/furniture/BaseFurnitureRules.h"
#include "level/furniture/HookObjType.h"
#include "level/furniture/ObjType.h"
#include "level/play/CurrentLevelSaver.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"

namespace th {

namespace {

// Null when the piece has no furniture or the furniture has no rules; callers then answer with no
// surfaces, no star or a reason of its own.
const BaseFurnitureRules* RulesOf(const BaseFunitureRayCast& piece) {
    const BaseFurniture* furniture = piece.Furniture.get();
    return furniture ? furniture->Rules.get() : nullptr;
}

// Rejects surfaces that could not take the piece at this moment, whatever its rules say. The null
// test comes first because the later tests read the surface.
bool Usable(const ObjType* surface, const BaseFunitureRayCast& piece, const CurrentLevelSaver& saver) {
    if (!surface || !surface->gameObject()->activeInHierarchy()) return false;
    if (surface == piece.FunitureType.get()) return false;  // its own top
    // The hook landing confirms any kind, a storage box's top too.
    if (ObjType::NeverConfirms(surface->Type) && !dynamic_cast<const HookObjType*>(surface)) return false;
    if (HookPlay::IsFull(*surface, piece)) return false;
    const Collider* hit = surface->GetCollider();
    // The inside of a closed drawer is switched off until the drawer is opened.
    return hit && (surface->ColloderState() || DrawerPlay::Holding(*surface, saver));
}

// JudgeType must allow the surface before the star kinds count. An empty AddStar means that every
// allowed kind earns the star; with two kinds listed, an allowed surface of a third kind earns
// nothing.
bool EarnsOn(const BaseFurnitureRules& rules, const ObjType& surface) {
    if (!rules.JudgeType(&surface)) return false;
    const std::vector<Type>& stars = rules.PutType.AddStar;
    return stars.empty() || std::find(stars.begin(), stars.end(), surface.Type) != stars.end();
}

bool IsWall(Type kind) {
    return kind == Type::左墙 || kind == Type::右墙;
}

std::vector<ObjType*> Surfaces(const BaseFunitureRayCast& piece, const CurrentLevelSaver& saver, bool star) {
    std::vector<ObjType*> found;
    const BaseFurnitureRules* rules = RulesOf(piece);
    if (!rules) return found;
    for (const Ptr<ObjType>& surface : saver.LevelObjTypes) {
        if (!Usable(surface.get(), piece, saver)) continue;
        if (star ? EarnsOn(*rules, *surface) : rules->JudgeType(surface.get()))
            found.push_back(surface.get());
    }
    // Fewest pieces first, and the stable sort keeps the room's own order among equals: counts 2,
    // 0, 1, 0 come out as 0, 0, 1, 2, with the two empty ones in their listed order.
    std::stable_sort(found.begin(), found.end(), [](const ObjType* a, const ObjType* b) {
        return a->lstPutFurnitures.size() < b->lstPutFurnitures.size();
    });
    return found;
}

}  // namespace

std::vector<ObjType*> PlacementSearch::StarSurfaces(const BaseFunitureRayCast& piece,
                                                    const CurrentLevelSaver& saver) {
    return Surfaces(piece, saver, true);
}

std::vector<ObjType*> PlacementSearch::AllowedSurfaces(const BaseFunitureRayCast& piece,
                                                       const CurrentLevelSaver& saver) {
    return Surfaces(piece, saver, false);
}

// Looks at the rules alone, not at whether the surface is usable now; StorageBoxPlay relies on
// this to ask about the top of a closed box.
bool PlacementSearch::EarnsStarOn(const BaseFunitureRayCast& piece, const ObjType& surface) {
    const BaseFurnitureRules* rules = RulesOf(piece);
    return rules && EarnsOn(*rules, surface);
}

std::string PlacementSearch::NoSurfaceReason(const BaseFunitureRayCast& piece,
                                             const CurrentLevelSaver& saver) {
    const BaseFurnitureRules* rules = RulesOf(piece);
    if (!rules) return "it has no placing rules";
    std::string kinds;
    for (Type kind : rules->PutType.AddStar)
        kinds += (kinds.empty() ? "" : ", ") + std::to_string(static_cast<int32_t>(kind));
    int earning = 0, fullHooks = 0;
    for (const Ptr<ObjType>& surface : saver.LevelObjTypes) {
        // Usable is left out here on purpose: surfaces it would reject must still be counted, to
        // tell a room with no earning surface from one where they exist but cannot be used.
        if (!surface || !EarnsOn(*rules, *surface)) continue;
        ++earning;
        if (HookPlay::IsFull(*surface, piece)) ++fullHooks;
    }
    // Three earning surfaces with three full hooks give this answer; with only two of them full,
    // the next line answers instead.
    if (earning > 0 && fullHooks == earning) return "every hook that earns its star is taken";
    if (earning > 0) return "every surface that earns its star is switched off or hidden";
    return "no surface of the room earns its star (star kinds: " + (kinds.empty() ? "any" : kinds) + ")";
}

std::vector<Vector2> PlacementSearch::DropPoints(const ObjType& surface, const Camera& camera,
                                                 Vector2 fingerOffset, float margin, int grid) {
    std::vector<Vector2> points;
    const Collider* target = surface.GetCollider();
    if (!target || grid < 1) return points;
    const Bounds box = target->bounds();
    const Vector3 hi = box.max();
    Vector2 lowerLeft, upperRight;
    ScreenPoint::RectOf(box, &camera, lowerLeft, upperRight);
    const float x0 = lowerLeft.x, y0 = lowerLeft.y, x1 = upperRight.x, y1 = upperRight.y;
    // The middle of the face a piece rests on: the top for lying surfaces, the middle for walls.
    Vector3 middle = box.center;
    if (!IsWall(surface.Type)) middle.y = hi.y;
    const Vector2 aim = ScreenPoint::OfWorld(middle, &camera);

    Raycaster ray;
    for (int i = 0; i < grid; ++i) {
        for (int j = 0; j < grid; ++j) {
            // Samples sit in the middle of each cell, so none falls on the rectangle's border:
            // grid 4 gives 0.125, 0.375, 0.625 and 0.875.
            const float u = (static_cast<float>(i) + 0.5f) / static_cast<float>(grid);
            const float v = (static_cast<float>(j) + 0.5f) / static_cast<float>(grid);
            const Vector2 p(x0 + (x1 - x0) * u, y0 + (y1 - y0) * v);
            // The ray's point and the finger's point are tested separately. With an offset of
            // (300, 300), p = (500, 400) puts the finger at (200, 100), which a margin of 120
            // rejects for its y.
            if (!ScreenPoint::OnScreen(p, 1.0f) || !ScreenPoint::OnScreen(p - fingerOffset, margin)) continue;
            ray.Ray = camera.ScreenPointToRay(Vector3(p.x, p.y, 0.0f));
            // The box's rectangle can cover more than the collider's own outline, and other
            // objects may stand in front, so only a hit on the target itself counts.
            if (!ray.Raycast() || ray.RaycastHitRasult.collider.get() != target) continue;
            // A wall takes a hanging on its face: a ray meeting its top edge would set the piece on it.
            if (IsWall(surface.Type) && std::fabs(ray.RaycastHitRasult.normal.y) > 0.5f) continue;
            points.push_back(p);
        }
    }
    // Callers can try the points in order and start with the one closest to the aim; squared
    // distances give the same order as true ones.
    std::stable_sort(points.begin(), points.end(), [aim](Vector2 a, Vector2 b) {
        return (a - aim).sqrMagnitude() < (b - aim).sqrMagnitude();
    });
    return points;
}

}  // namespace th
