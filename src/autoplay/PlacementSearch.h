#pragma once

#include <string>
#include <vector>

#include "platform/math/Vector2.h"

namespace th {

class BaseFunitureRayCast;
class Camera;
class CurrentLevelSaver;
class ObjType;

// Where a piece may be put to earn its star, found in the room itself: the piece's rules (the kinds of
// surface it may be dragged onto and the kinds that earn its star) against the room's surfaces, and
// the screen points where the drag ray meets a surface before anything else of the room.
class PlacementSearch {
public:
    // The room's surfaces on which the piece earns its star, the emptiest first. Surfaces that never
    // confirm a landing, surfaces switched off, hooks all taken and the piece's own top are left out.
    static std::vector<ObjType*> StarSurfaces(const BaseFunitureRayCast& piece,
                                              const CurrentLevelSaver& saver);
    // The room's surfaces the piece may be put on at all (for a piece that can earn its star nowhere:
    // the box hands out the next piece only once this one is put).
    static std::vector<ObjType*> AllowedSurfaces(const BaseFunitureRayCast& piece,
                                                 const CurrentLevelSaver& saver);
    // Whether the piece's rules let it onto the surface and give it its star there.
    static bool EarnsStarOn(const BaseFunitureRayCast& piece, const ObjType& surface);
    // Why StarSurfaces is empty, in the player's words.
    static std::string NoSurfaceReason(const BaseFunitureRayCast& piece, const CurrentLevelSaver& saver);
    // Screen points of the drag ray that meet the surface first, from its middle outwards, on a
    // `grid` x `grid` net over the surface's screen rectangle. `fingerOffset` is how far the drag ray
    // passes from the finger: the finger's own point (point minus offset) must stay on the screen by
    // `margin` pixels, clear of the band where a drag scrolls the camera.
    static std::vector<Vector2> DropPoints(const ObjType& surface, const Camera& camera, Vector2 fingerOffset,
                                           float margin, int grid);
};

}  // namespace th
