/*
 * Goes through the room's storage boxes and taps open those whose switched-off top would earn the
 * piece its star. Each tap is followed by a wait and a check that the top came on, and the first
 * box that fails ends the search.
 */
#include "autoplay/StorageBoxPlay.h"

#include "autoplay/PlacementSearch.h"
#include "autoplay/ScreenPoint.h"
#include "level/boxes/Storagebox.h"
#include "level/drag/BaseFunitureRayCast.h"
#include "level/furniture/ObjType.h"
#include "level/play/CurrentLevelSaver.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace th {

namespace {

constexpr int kLidFrames = 30;  // the lid lifts and the top switches on

}  // namespace

bool StorageBoxPlay::OpenFor(const BaseFunitureRayCast& piece, const CurrentLevelSaver& saver,
                             const Camera& camera, const std::function<bool(Vector2)>& tap,
                             const std::function<void(int)>& frames, std::string& failure) {
    for (const Ptr<Storagebox>& box : saver.Storageboxs) {
        if (!box || !box->gameObject()->activeInHierarchy() || box->SMessage.Finish) continue;
        ObjType* top = box->_objType.get();
        // An active top means the box is already open, so tapping it is skipped.
        if (!top || top->gameObject()->activeInHierarchy() || !PlacementSearch::EarnsStarOn(piece, *top))
            continue;
        // Aims at the middle of the collider where there is one, since the transform's position
        // may lie away from the visible body.
        const Collider* body = box->GetCollider();
        const Vector3 at = body ? body->bounds().center : box->transform()->position();
        const std::string name = box->gameObject()->name();
        if (!tap(ScreenPoint::OfWorld(at, &camera))) {
            failure = "storage box " + name + " is off the screen";
            return false;
        }
        // The top is checked only after these frames; checked at once, a lid still lifting would
        // count as a failure.
        frames(kLidFrames);
        if (!top->gameObject()->activeInHierarchy()) {
            failure = "storage box " + name + " did not open at a tap";
            return false;
        }
    }
    // Also reached when no box needed opening.
    return true;
}

}  // namespace th
