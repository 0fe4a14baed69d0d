/*
 * Decides by geometry whether turning a book helps, then does it through the player's own drags
 * and taps. FitsOnlyTurned compares the book's footprint in both poses with the surfaces that earn
 * its star; TurnAside drags the book down if needed and taps it. UncoverFor taps standing books
 * until one lies with its cover in use. Drags and taps step the game, so results are read from the
 * book's state afterwards.
 */
#include "autoplay/BookPlay.h"

#include <algorithm>
#include <optional>

#include "autoplay/LevelAutoplayer.h"
#include "autoplay/PieceTap.h"
#include "autoplay/PlacementSearch.h"
#include "level/drag/BookRaycast.h"
#include "level/furniture/ObjType.h"
#include "level/play/CurrentLevelManager.h"
#include "level/play/CurrentLevelSaver.h"
#include "platform/core/GameObject.h"
#include "platform/math/Bounds.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"

namespace th {

namespace {

// The turn's duration in frames at 60 a second, plus 20 spare; a turn of 0.5 seconds would give
// 50.
constexpr int kTurnFrames = static_cast<int>(BookRaycast::TurnTime * 60.0f) + 20;

// A book put in the room, standing, whose cover would earn the piece its star once it lies.
bool CoverWouldEarn(const BookRaycast& book, const BaseFunitureRayCast& piece) {
    if (&book == &piece || book.Initstate() != BookRaycast::BookState::stand || book.IsTurning())
        return false;
    // A book still outside the room cannot serve as a surface, and one without a cover surface has
    // nothing to offer.
    if (book.Message.FunitureState != FunitureState::Active || !book.FunitureType) return false;
    return PlacementSearch::EarnsStarOn(piece, *book.FunitureType);
}

// The width and depth a book takes on a surface in a pose: its collider turned into the pose.
Vector2 Footprint(const BookRaycast& book, BookRaycast::BookState pose) {
    const auto* box = dynamic_cast<const BoxCollider*>(book.GetCollider());
    // A zero footprint fits any surface that has a collider, so FitsOnlyTurned is false for a book
    // without a box collider.
    if (!box) return Vector2(0, 0);
    const Quaternion turn = book.PoseRotation(pose);
    const Vector3 half = box->size * 0.5f;
    float x = 0, z = 0;
    // The half extent of a turned box along a world axis is the sum of its turned half axes'
    // absolute parts on it. A box of 0.2 x 0.3 x 0.04 unturned covers 0.2 by 0.04; turned 90
    // degrees about x it covers 0.2 by 0.3.
    for (const Vector3 axis : {Vector3(half.x, 0, 0), Vector3(0, half.y, 0), Vector3(0, 0, half.z)}) {
        const Vector3 w = turn * axis;
        x += std::abs(w.x);
        z += std::abs(w.z);
    }
    return Vector2(2 * x, 2 * z);
}

// Whether the footprint fits the surface's top, either way round (the landing may turn a piece).
bool FitsOn(Vector2 footprint, const ObjType& surface) {
    const Collider* top = surface.GetCollider();
    if (!top) return false;
    const Vector3 size = top->bounds().size();
    constexpr float slack = 0.005f;
    // The footprint's y holds depth, so it is compared with the surface's z.
    return (footprint.x <= size.x + slack && footprint.y <= size.z + slack) ||
           (footprint.y <= size.x + slack && footprint.x <= size.z + slack);
}

BookRaycast::BookState Other(BookRaycast::BookState pose) {
    return pose == BookRaycast::BookState::stand ? BookRaycast::BookState::lion
                                                 : BookRaycast::BookState::stand;
}

}  // namespace

bool BookPlay::FitsOnlyTurned(const BaseFunitureRayCast& piece, const CurrentLevelSaver& saver) {
    const auto* book = dynamic_cast<const BookRaycast*>(&piece);
    if (!book) return false;
    const std::vector<ObjType*> surfaces = PlacementSearch::StarSurfaces(piece, saver);
    if (surfaces.empty()) return false;
    const Vector2 now = Footprint(*book, book->Initstate());
    const Vector2 turned = Footprint(*book, Other(book->Initstate()));
    auto any = [&surfaces](Vector2 footprint) {
        return std::any_of(surfaces.begin(), surfaces.end(), [footprint](const ObjType* surface) {
            return surface && FitsOn(footprint, *surface);
        });
    };
    // A book that already fits one of the surfaces needs no turn, and one that fits in neither
    // pose gains nothing from it.
    return !any(now) && any(turned);
}

bool BookPlay::PutDown(BookRaycast& book, RoomReport& report) {
    if (book.Message.FunitureState == FunitureState::Active) return true;
    const CurrentLevelManager& level = *player_.level_;
    const Vector3 offset3 = level.DragRayOffset(&book);
    const Vector2 offset(offset3.x, offset3.y);
    // The count runs on across all surfaces, so the limit holds for the whole book: with a limit
    // of 3, three drags are made and the fourth point ends the search.
    int tries = 0;
    for (ObjType* surface : PlacementSearch::AllowedSurfaces(book, *level.Saver)) {
        for (Vector2 point :
             PlacementSearch::DropPoints(*surface, *level.MainCamera, offset, player_.FingerMargin(), 5)) {
            if (tries++ >= player_.maxTriesPerPiece) return false;
            if (player_.DragOnce(book, *surface, point, report)) return true;
        }
    }
    return false;
}

bool BookPlay::TapToTurn(BookRaycast& book) {
    const CurrentLevelManager& level = *player_.level_;
    if (!book.GetCollider()) return false;
    std::optional<Vector2> at = PieceTap::On(*book.GetCollider(), *level.MainCamera);
    if (!at) return false;
    const BookRaycast::BookState before = book.Initstate();
    // The tap steps frames in which the book may go away, so the wait and the final check go
    // through this pointer and not the reference.
    Ptr<BookRaycast> held(&book);
    if (!player_.Tap(*at)) return false;
    player_.WaitFor([held] { return !held || !held->IsTurning(); }, kTurnFrames);
    // A tap that reached something else leaves the pose as it was and counts as a failure.
    return held && held->Initstate() != before;
}

bool BookPlay::TurnAside(BaseFunitureRayCast& piece, RoomReport& report) {
    auto* book = dynamic_cast<BookRaycast*>(&piece);
    // The order matters: PutDown and TapToTurn dereference level_ unchecked, and the tap is made
    // only once the book is down.
    return book && player_.level_ && PutDown(*book, report) && TapToTurn(*book);
}

bool BookPlay::UncoverFor(const BaseFunitureRayCast& piece) {
    const CurrentLevelManager* level = player_.level_.get();
    if (!level || !level->Saver || !level->MainCamera) return false;
    for (const Ptr<BaseFunitureRayCast>& candidate : level->Saver->DragFuniture) {
        auto* book = dynamic_cast<BookRaycast*>(candidate.get());
        if (!book || !CoverWouldEarn(*book, piece)) continue;
        // Turning is not enough: the cover's collider state must also be on, else the next book is
        // tried. CoverWouldEarn has already ruled out a null FunitureType.
        if (TapToTurn(*book) && book->FunitureType->ColloderState()) return true;
    }
    return false;
}

}  // namespace th
