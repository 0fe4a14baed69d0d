#include "autoplay/BookPlay.h"

#include <optional>

#include "autoplay/LevelAutoplayer.h"
#include "autoplay/PieceTap.h"
#include "autoplay/PlacementSearch.h"
#include "level/drag/BookRaycast.h"
#include "level/furniture/ObjType.h"
#include "level/play/CurrentLevelManager.h"
#include "level/play/CurrentLevelSaver.h"
#include "platform/physics/Collider.h"

namespace th {

namespace {

constexpr int kTurnFrames = static_cast<int>(BookRaycast::TurnTime * 60.0f) + 20;

// A book put in the room, standing, whose cover would earn the piece its star once it lies.
bool CoverWouldEarn(const BookRaycast& book, const BaseFunitureRayCast& piece) {
    if (&book == &piece || book.Initstate() != BookRaycast::BookState::stand || book.IsTurning())
        return false;
    if (book.Message.FunitureState != FunitureState::Active || !book.FunitureType) return false;
    return PlacementSearch::EarnsStarOn(piece, *book.FunitureType);
}

}  // namespace

bool BookPlay::UncoverFor(const BaseFunitureRayCast& piece) {
    const CurrentLevelManager* level = player_.level_.get();
    if (!level || !level->Saver || !level->MainCamera) return false;
    for (const Ptr<BaseFunitureRayCast>& candidate : level->Saver->DragFuniture) {
        auto* book = dynamic_cast<BookRaycast*>(candidate.get());
        if (!book || !CoverWouldEarn(*book, piece) || !book->GetCollider()) continue;
        std::optional<Vector2> at = PieceTap::On(*book->GetCollider(), *level->MainCamera);
        if (!at || !player_.Tap(*at)) continue;
        Ptr<BookRaycast> held(book);
        player_.WaitFor([held] { return !held || !held->IsTurning(); }, kTurnFrames);
        if (held && held->Initstate() == BookRaycast::BookState::lion && held->FunitureType->ColloderState())
            return true;
    }
    return false;
}

}  // namespace th
