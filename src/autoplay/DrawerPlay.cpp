/*
 * Taps a drawer open so that a surface inside it can be reached, and taps it shut afterwards.
 * Reach finds the drawer that lists the surface, lets it come to rest, toggles it through the
 * player's touches and checks how far it opened. The drawers it opened stay in a list until
 * CloseOpened runs, so whoever calls Reach has to call that once done with the piece.
 */
#include "autoplay/DrawerPlay.h"

#include <algorithm>
#include <optional>
#include <string>

#include "autoplay/LevelAutoplayer.h"
#include "autoplay/PieceTap.h"
#include "level/drag/DrawersRaycast.h"
#include "level/furniture/ObjType.h"
#include "level/play/CurrentLevelManager.h"
#include "level/play/CurrentLevelSaver.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace th {

namespace {

constexpr int kFramesPerSecond = 60;

// The state flag alone is not enough: the move must be over and each surface inside must report
// its collider state as on. Null entries do not count against the drawer.
bool FullyOpen(const DrawersRaycast& drawer) {
    if (!drawer.DrawerState || drawer.isWorking) return false;
    return std::all_of(drawer.DrawerObjs.begin(), drawer.DrawerObjs.end(),
                       [](const Ptr<ObjType>& inside) { return !inside || inside->ColloderState(); });
}

}  // namespace

DrawersRaycast* DrawerPlay::Holding(const ObjType& surface, const CurrentLevelSaver& saver) {
    for (const Ptr<BaseFunitureRayCast>& piece : saver.DragFuniture) {
        auto* drawer = dynamic_cast<DrawersRaycast*>(piece.get());
        if (!drawer) continue;
        for (const Ptr<ObjType>& inside : drawer->DrawerObjs)
            if (inside.get() == &surface) return drawer;
    }
    return nullptr;
}

bool DrawerPlay::Toggle(DrawersRaycast& drawer) {
    const CurrentLevelManager* level = player_.level_.get();
    const Collider* front = drawer.GetCollider();
    if (!level || !front) return false;
    std::optional<Vector2> at = PieceTap::On(*front, *level->MainCamera);
    if (!at || !player_.Tap(*at)) return false;
    return WaitStill(drawer);
}

bool DrawerPlay::WaitStill(DrawersRaycast& drawer) {
    // Frames run during the wait and the drawer may go away in them, so it is watched through a
    // Ptr and tested again at the end.
    Ptr<DrawersRaycast> held(&drawer);
    // The slower of the two moves is allowed for, as the direction is not known here. A longest
    // time of 0.5 seconds gives 30 + 30 = 60 frames.
    const float longest = std::max(drawer.OpenTIme, drawer.closeTIme);
    return player_.WaitFor([held] { return !held || !held->isWorking; },
                           static_cast<int>(longest * kFramesPerSecond) + 30) &&
           held;
}

bool DrawerPlay::Reach(const ObjType& surface) {
    const CurrentLevelManager* level = player_.level_.get();
    DrawersRaycast* drawer = level && level->Saver ? Holding(surface, *level->Saver) : nullptr;
    if (!drawer) return true;
    const std::string name = drawer->gameObject()->name();
    // A move under way ends first: taps are ignored while the drawer moves.
    if (!WaitStill(*drawer)) {
        why_ = "drawer " + name + " does not come to rest";
        return false;
    }
    if (FullyOpen(*drawer)) return true;
    // One open at a time: an open drawer covers the one below it.
    CloseOpened();
    // Read only after CloseOpened, which may just have tapped this very drawer shut.
    const bool wasOpen = drawer->DrawerState;
    // A drawer stopped part-way counts as open: the first tap closes it, the next opens it again.
    for (int tap = 0; tap < (wasOpen ? 2 : 1); ++tap) {
        if (!Toggle(*drawer)) {
            why_ = "drawer " + name + " cannot be tapped on the screen";
            return false;
        }
    }
    if (!FullyOpen(*drawer)) {
        // Something stands in its way; leave it as it was found.
        why_ = "drawer " + name + " does not open all the way (something stands in front of it)";
        // Toggled only when the taps above changed its state; a second toggle of an unchanged
        // drawer would leave it the other way round.
        if (drawer->DrawerState != wasOpen) Toggle(*drawer);
        return false;
    }
    // A drawer that already stood open is not listed, so CloseOpened leaves it open.
    if (!wasOpen) opened_.emplace_back(drawer);
    return true;
}

// A piece that lies on no surface needs no drawer opened.
bool DrawerPlay::ReachPiece(const BaseFunitureRayCast& piece) {
    const ObjType* lying = piece.CurrentPutObj();
    return !lying || Reach(*lying);
}

void DrawerPlay::CloseOpened() {
    for (const Ptr<DrawersRaycast>& drawer : opened_) {
        if (drawer && drawer->DrawerState) Toggle(*drawer);
    }
    opened_.clear();
}

}  // namespace th
