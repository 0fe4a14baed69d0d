/*
 * Plays the open level by sending touches and then watching the level's own state to see whether
 * they worked. Play takes the furnishing step, the drag step and the ending in that order,
 * entering at whichever step the saver holds. Taps and drags all pass through Touch, which lets a
 * frame run after each event, and waits are counted in frames, not in time. A helper that returns
 * false has put its reason in the report, and the play stops there. A piece that misses its star
 * does not stop it by itself: it is kept aside and tried once more when the boxes are empty.
 */
#include "autoplay/LevelAutoplayer.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "autoplay/AdPlay.h"
#include "autoplay/BookPlay.h"
#include "autoplay/BrushPlay.h"
#include "autoplay/DrawerPlay.h"
#include "autoplay/PlacementSearch.h"
#include "autoplay/RowPlay.h"
#include "autoplay/ScreenPoint.h"
#include "autoplay/StorageBoxPlay.h"
#include "level/boxes/Leve4Uniquelogic.h"
#include "level/boxes/OrganizeBox.h"
#include "level/drag/BaseFunitureRayCast.h"
#include "level/furniture/BaseFurniture.h"
#include "level/furniture/LevelStars.h"
#include "level/furniture/ObjType.h"
#include "level/play/CurrentLevelFunitureManager.h"
#include "level/play/CurrentLevelManager.h"
#include "level/play/CurrentLevelRemoveFunitureManager.h"
#include "level/play/CurrentLevelSaver.h"
#include "level/play/FunitureSlotButton.h"
#include "level/play/LevelStep.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/input/InputInjector.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "ui/CurrentLevelUI.h"
#include "ui/FunitureDisplay.h"
#include "ui/FunitureDisplayItem.h"
#include "ui/GameEendingUI.h"
#include "ui/UIManager.h"
#include "ui/UIName.h"

namespace th {

namespace {

constexpr int kStepFrames = 240;  // how long a step's change may take to show
// The camera's scroll band plus 20 pixels, so that a dragging finger stays clear of the band.
constexpr float kEdgeMargin = static_cast<float>(CurrentLevelManager::CameraFloowWidth) + 20.0f;
// A finger this far inside the screen's border, on the reference screen (it follows the screen's
// height, as the drag ray's offset does).
constexpr float kScreenMargin = 8.0f;
constexpr int kDropGrid = 7;
constexpr int kStarFadeFrames = 60;
constexpr int kAdFrames = 1200;  // an advertisement's wait for its close button

LevelStep StepOf(const CurrentLevelManager& level) {
    return level.Saver->Saver.LevelSteep;
}

bool Shown(const GameObject* go) {
    return go && go->activeInHierarchy();
}

std::string Progress(const CurrentLevelManager& level) {
    return std::to_string(level.Saver->Saver.FinishStepCount) + " of " +
           std::to_string(level.Saver->Saver.FinishStepTotallCount) + " actions done";
}

}  // namespace

// An empty function is replaced by the engine's step, so the frame function can be called later
// without a check.
LevelAutoplayer::LevelAutoplayer(std::function<void()> frame)
    : frame_(frame ? std::move(frame) : std::function<void()>([] { Engine::Step(); })) {}

RoomReport LevelAutoplayer::Play(const std::function<void()>& beforeEnding) {
    RoomReport report;
    level_ = CurrentLevelManager::Instance;
    if (!level_ || !level_->Saver || !level_->MainCamera) {
        report.failure = "no level is open";
        return report;
    }
    report.scene = level_->Saver->gameObject()->name();
    if (StepOf(*level_) == LevelStep::AddtoNewfurniture && !FurnishStep(report)) return report;
    // Only the drag step runs this, so a level opened past that step leaves without the call.
    beforeEnding_ = beforeEnding;
    if (StepOf(*level_) == LevelStep::AddtoNewDragfurniture && !DragStep(report)) return report;
    // DragStep stores the stars too; reading them here also covers a level whose drag step was
    // skipped.
    report.stars = LevelStars::StoredStars();
    if (!LeaveThroughEnding(report)) return report;
    report.finished = true;
    return report;
}

bool LevelAutoplayer::FurnishStep(RoomReport& report) {
    if (!PickVariants(report)) return false;
    // Lends this player's tap and wait to the painting, so that brushes go through the same
    // touches and the same handling of advertisements.
    const BrushPlay::Hands hands{
        [this](const GameObject* go) { return TapObject(go); },
        [this](const std::function<bool()>& done, int frames) { return WaitFor(done, frames); }};
    if (!BrushPlay::PaintAll(*level_->Saver, hands, report.failure)) return false;
    if (!ClearClutter(report)) return false;
    if (!PressFinish(report, "the furnishing step")) return false;
    // The tap on the button proves nothing by itself; the step counts as ended only when the
    // saver's step has changed.
    if (!WaitFor([this] { return StepOf(*level_) != LevelStep::AddtoNewfurniture; }, kStepFrames)) {
        report.failure = "the furnishing step did not end after its finish button";
        return false;
    }
    Frames(30);  // the boxes come in
    return true;
}

bool LevelAutoplayer::PickVariants(RoomReport& report) {
    CurrentLevelUI* hud = CurrentLevelUI::Current();
    for (const Ptr<CurrentLevelFunitureManager>& slot : level_->Saver->FunitureManagers) {
        // Slots marked active from the beginning are not the player's to choose, and a slot
        // without a button cannot be tapped.
        if (!slot || slot->IsActiveBeginGame || !slot->Button) continue;
        if (!Shown(slot->Button->gameObject())) continue;
        if (!TapObject(slot->Button->gameObject())) {
            report.failure = "the button of slot " + slot->gameObject()->name() + " is off the screen";
            return false;
        }
        FunitureDisplay* tray = hud ? hud->DisplayUI.get() : nullptr;
        if (!tray || !tray->gameObject()->activeSelf()) continue;  // one variant: taken at once
        Frames(10);                                                // the tray opens
        // A variant already owned or free first, else the cheapest.
        const FunitureDisplayItem* pick = nullptr;
        int32_t cheapest = 0;
        for (const Ptr<FunitureDisplayItem>& card : tray->items) {
            if (!card || !Shown(card->gameObject())) continue;
            // A negative id becomes a huge number in this cast, so the one comparison below drops
            // ids under zero as well as those past the end.
            const auto id = static_cast<size_t>(card->currentid);
            if (id >= slot->configs.size()) continue;
            // An owned variant counts as price 0, the same as a free one. The comparison below is
            // strict, so the first of equals wins: prices 50, 0, 0 pick the second card.
            const int32_t price = slot->HasBought(card->currentid) ? 0 : slot->configs[id].Count;
            if (!pick || price < cheapest) pick = card.get(), cheapest = price;
        }
        if (!pick || !pick->Btn() || !TapObject(pick->Btn()->gameObject())) {
            report.failure = "the tray of slot " + slot->gameObject()->name() + " shows no card to pick";
            return false;
        }
        // The tray closing is the sign that the pick was accepted; a tray still open after 30
        // frames is taken as a refusal.
        if (!WaitFor([tray] { return !tray->gameObject()->activeSelf(); }, 30)) {
            report.failure = "the tray of slot " + slot->gameObject()->name() +
                             " stayed open after a pick (not enough to pay " + std::to_string(cheapest) +
                             "?)";
            return false;
        }
    }
    return true;
}

bool LevelAutoplayer::ClearClutter(RoomReport& report) {
    // A copy is walked because frames run inside the loop, and a change to the saver's own list in
    // one of them would upset the iteration.
    const std::vector<Ptr<CurrentLevelRemoveFunitureManager>> clutter = level_->Saver->RemoveFunitureManagers;
    for (const Ptr<CurrentLevelRemoveFunitureManager>& item : clutter) {
        if (!item || !item->Button || !Shown(item->Button->gameObject())) continue;
        // The name is taken before the tap, since the item may be gone by the time a message needs
        // it.
        const std::string name = item->gameObject()->name();
        if (!TapObject(item->Button->gameObject())) {
            report.failure = "the button of clutter " + name + " is off the screen";
            return false;
        }
        // Clutter counts as cleared when it is destroyed as well as when it is only hidden.
        if (!WaitFor([&item] { return !item || !Shown(item->gameObject()); }, 60)) {
            report.failure = "clutter " + name + " stayed after a tap on its button";
            return false;
        }
    }
    return true;
}

bool LevelAutoplayer::DragStep(RoomReport& report) {
    for (size_t i = 0; i < level_->Saver->OrganizeBoxs.size(); ++i) {
        OrganizeBox* box = level_->Saver->OrganizeBoxs[i].get();
        // This kind of box has its own way of being emptied, so it must be picked out before the
        // general case and never reach EmptyBox.
        if (auto* row = dynamic_cast<Leve4Uniquelogic*>(box)) {
            if (Shown(row->gameObject()) && !RowPlay(*this).Empty(*row, report)) return false;
            continue;
        }
        if (box && Shown(box->gameObject()) && !EmptyBox(*box, report)) return false;
    }
    // A piece left without its star gets another go once the boxes are empty and the room has
    // settled; what still fails is reported.
    for (auto& [piece, why] : left_) {
        if (!piece) continue;
        // A piece that earns its star this time is left out of the report; otherwise the newer
        // reason is the one reported.
        std::optional<std::string> again = Place(*piece, report);
        if (again) report.unplaced.push_back(piece->gameObject()->name() + ": " + *again);
    }
    left_.clear();
    // Stored before the finish button, so that the report has the stars even when the step then
    // fails to end.
    report.stars = LevelStars::StoredStars();
    if (beforeEnding_) {
        Frames(kStarFadeFrames);  // the last star's effect fades
        beforeEnding_();
    }
    // PressFinish writes its own reason. When only the wait fails, the comma expression sets the
    // message and yields false.
    return PressFinish(report, "the drag step") &&
           (WaitFor([this] { return StepOf(*level_) == LevelStep::GameEnding; }, kStepFrames) ||
            (report.failure = "the drag step did not end after its finish button", false));
}

bool LevelAutoplayer::EmptyBox(OrganizeBox& box, RoomReport& report) {
    Ptr<OrganizeBox> held(&box);
    const std::string name = box.gameObject()->name();
    // The piece on offer is the first child of the box's spawn point. It is looked up afresh at
    // each call and is null once the box has gone, so the answer stays valid across frames.
    auto waiting = [held]() -> BaseFunitureRayCast* {
        Transform* spawn = held ? held->spawnPosion.get() : nullptr;
        if (!spawn || spawn->childCount() == 0) return nullptr;
        return spawn->GetChild(0)->GetComponent<BaseFunitureRayCast>();
    };
    // Aims at the middle of the collider, and at the object's own position when there is none.
    const Collider* lid = box.GetCollider();
    const Vector3 at = lid ? lid->bounds().center : box.transform()->position();
    if (!Tap(ScreenPoint::OfWorld(at, level_->MainCamera.get()))) {
        report.failure = "organize box " + name + " is off the screen";
        return false;
    }
    // The box is tapped just once, above. From here each piece is expected to appear by itself
    // after the last one has left, until the box is hidden or destroyed.
    while (held && Shown(held->gameObject())) {
        if (!WaitFor([&] { return waiting() != nullptr; }, 180)) {
            report.failure = "organize box " + name + " handed out no piece after a tap";
            return false;
        }
        Frames(50);  // the pop
        BaseFunitureRayCast* piece = waiting();
        // The piece may have gone during the pop; going back to the loop's test also notices a box
        // that has closed meanwhile.
        if (!piece) continue;
        const std::string pieceName = piece->gameObject()->name();
        if (std::optional<std::string> why = Place(*piece, report)) {
            left_.emplace_back(Ptr<BaseFunitureRayCast>(piece), *why);
            // A piece still at the spawn point blocks the ones behind it, so the play cannot go
            // on. One that was put down elsewhere without its star only waits for the second try.
            if (waiting() == piece) {
                report.failure =
                    pieceName + " could not be put anywhere (" + *why + "), so the box holds the rest";
                return false;
            }
        }
        Frames(10);
    }
    return true;
}

// An empty result means the star was earned; otherwise the text says why not.
std::optional<std::string> LevelAutoplayer::Place(BaseFunitureRayCast& piece, RoomReport& report) {
    DrawerPlay drawers(*this);
    // A book that fits where it earns its star only in its other pose is put down and turned first.
    BookPlay books(*this);
    if (BookPlay::FitsOnlyTurned(piece, *level_->Saver)) books.TurnAside(piece, report);
    std::optional<std::string> why = PlaceWith(piece, drawers, report);
    // Closing here, outside PlaceWith, covers every one of its early returns.
    drawers.CloseOpened();
    return why;
}

std::optional<std::string> LevelAutoplayer::PlaceWith(BaseFunitureRayCast& piece, DrawerPlay& drawers,
                                                      RoomReport& report) {
    const CurrentLevelSaver& saver = *level_->Saver;
    const Camera& camera = *level_->MainCamera;
    // The drag ray does not pass through the finger itself. The drop points are chosen with this
    // offset in mind so that the finger can still stay on the screen.
    const Vector3 offset3 = level_->DragRayOffset(&piece);
    const Vector2 offset(offset3.x, offset3.y);
    std::string closed;  // a storage box that would take the piece opens at a tap first
    if (!StorageBoxPlay::OpenFor(
            piece, saver, camera, [this](Vector2 at) { return Tap(at); }, [this](int n) { Frames(n); },
            closed))
        return closed;
    std::vector<ObjType*> surfaces = PlacementSearch::StarSurfaces(piece, saver);
    // Covers of standing books earn nothing until a book is laid down.
    if (surfaces.empty() && BookPlay(*this).UncoverFor(piece))
        surfaces = PlacementSearch::StarSurfaces(piece, saver);
    // A piece lying in a closed drawer is taken out once the drawer is open.
    if (!drawers.ReachPiece(piece)) return drawers.why();
    const bool earnable = !surfaces.empty();
    std::string why = earnable ? "" : PlacementSearch::NoSurfaceReason(piece, saver);
    // With no surface to earn a star on, the piece still goes onto one that allows it, so that the
    // box can hand out the next. The reason found above is kept for the report.
    if (!earnable) surfaces = PlacementSearch::AllowedSurfaces(piece, saver);
    int tries = 0;
    for (ObjType* surface : surfaces) {
        if (!drawers.Reach(*surface)) {
            if (why.empty()) why = drawers.why();
            continue;
        }
        std::vector<Vector2> points =
            PlacementSearch::DropPoints(*surface, camera, offset, FingerMargin(), kDropGrid);
        if (points.empty() && earnable && why.empty())
            why = "no point of " + surface->gameObject()->name() + " can be reached by a drag on the screen";
        for (Vector2 point : points) {
            // The limit is for the piece and not for each surface: with 24 tries, ten points used
            // on the first surface leave 14 for the next.
            if (tries++ >= maxTriesPerPiece) break;
            if (!DragOnce(piece, *surface, point, report)) continue;
            // Without a star to earn, the first landing is good enough.
            if (!earnable) return why;
            // A landing is no proof of a star, so the saver is asked; if there is none, the next
            // point drags the piece on from where it now lies.
            if (Earns(piece)) return std::nullopt;
        }
    }
    // Without a single drag the reason is that no point of its surfaces can be reached.
    if (earnable && (tries > 0 || why.empty()))
        why = "no landing found on " + std::to_string(surfaces.size()) +
              " surface(s) that earn its star after " + std::to_string(tries) + " drags";
    return why;
}

float LevelAutoplayer::FingerMargin() const {
    // A finger in the edge band scrolls the camera, unless the view is at its widest: there the pan
    // range is nil and the whole screen is the player's.
    const bool canPan = level_->MainCamera->orthographicSize < level_->maxZoom - 1e-4f;
    // On a screen twice the reference height the scale is 2, which makes the margin 16 pixels.
    const float scale = static_cast<float>(Screen::height()) / CurrentLevelManager::kReferenceScreenHeight;
    return canPan ? kEdgeMargin : kScreenMargin * scale;
}

bool LevelAutoplayer::DragOnce(BaseFunitureRayCast& piece, const ObjType& surface, Vector2 dropPoint,
                               RoomReport& report) {
    const Camera* camera = level_->MainCamera.get();
    const Collider* body = piece.GetCollider();
    // Two places to take hold: the middle of the collider first, then 20 pixels above the piece's
    // own position, in case something else answers at the first.
    std::vector<Vector2> grips;
    if (body) grips.push_back(ScreenPoint::OfWorld(body->bounds().center, camera));
    grips.push_back(ScreenPoint::OfWorld(piece.transform()->position(), camera) + Vector2(0, 20));
    // Done before the finger goes down, so that closing an advertisement never falls in the middle
    // of a drag.
    if (!AdPlay::CloseShownAd(frame_, kAdFrames)) return false;
    for (Vector2 grip : grips) {
        if (!ScreenPoint::OnScreen(grip, 1.0f)) continue;
        Touch(TouchPhase::Down, grip);
        // The level says what the touch really picked up. If it is not this piece, the finger must
        // be lifted before the next grip is tried.
        if (level_->CurrentRaycastobj.get() != &piece) {
            Touch(TouchPhase::Up, grip);
            continue;
        }
        ++report.moves;
        Frames(12);  // picked up
        // Asks the level where the drag ray goes for a finger at the grip; the difference is the
        // offset to take off the target. With grip (100, 200), aim (100, 260) and drop point (400,
        // 500), the finger goes to (400, 440).
        const Vector3 aim = level_->getInputPosion(Vector3(grip.x, grip.y, 0.0f));
        const Vector2 finger = dropPoint - (Vector2(aim.x, aim.y) - grip);
        Touch(TouchPhase::Move, finger + Vector2(2, 0));
        Touch(TouchPhase::Move, finger);
        Touch(TouchPhase::Up, finger);
        Frames(2);
        // The level may refuse the drop or put the piece on another surface, so the result is read
        // from the piece after two frames.
        return piece.CurrentPutObj() == &surface;
    }
    return false;
}

bool LevelAutoplayer::PressFinish(RoomReport& report, const char* what) {
    // Without a HUD the button is null, which never counts as shown, so the wait runs out and the
    // failure is reported.
    CurrentLevelUI* hud = CurrentLevelUI::Current();
    GameObject* button = hud ? hud->FinishButton.get() : nullptr;
    if (!WaitFor([button] { return Shown(button); }, kStepFrames)) {
        report.failure =
            std::string("the finish button of ") + what + " did not show (" + Progress(*level_) + ")";
        return false;
    }
    if (!TapObject(button)) {
        report.failure = std::string("the finish button of ") + what + " is off the screen";
        return false;
    }
    return true;
}

bool LevelAutoplayer::LeaveThroughEnding(RoomReport& report) {
    UIManager* ui = UIManager::Instance.get();
    // The first level ends on its own panel; every other on the ending screen.
    GameEendingUI* ending = nullptr;
    std::string shown;
    // Besides testing, this notes which panel was found and under which name. A panel counts only
    // once its button is visible too, since that button is what gets tapped.
    auto open = [&] {
        for (const char* name : {UIName::LevelFinishWinUI, UIName::GameEendingUI}) {
            auto* panel = ui ? dynamic_cast<GameEendingUI*>(ui->GetPanel(name)) : nullptr;
            if (panel && ui->IsPanelShow(name) && panel->nothankBtn &&
                Shown(panel->nothankBtn->gameObject())) {
                ending = panel;
                shown = name;
                return true;
            }
        }
        return false;
    };
    if (!WaitFor(open, 900)) {
        report.failure = "the ending screen did not open";
        return false;
    }
    // Its buttons answer once the panel's entrance is over: tap until the level is left.
    Ptr<CurrentLevelManager> level = level_;
    Ptr<GameEendingUI> panel(ending);
    for (int attempt = 0; attempt < 20 && level; ++attempt) {
        Frames(30);
        // Once the panel is hidden or gone the tapping stops, so that no further tap lands on
        // whatever shows next.
        if (!panel || !ui->IsPanelShow(shown) || !panel->nothankBtn) break;
        TapObject(panel->nothankBtn->gameObject());
    }
    if (!WaitFor([&] { return !level; }, 900)) {
        report.failure = "the ending screen's button did not leave the level";
        return false;
    }
    level_ = nullptr;
    return true;
}

bool LevelAutoplayer::Tap(Vector2 at) {
    // On a false return no touch of this tap has been sent.
    if (!ScreenPoint::OnScreen(at, 0.0f) || !AdPlay::CloseShownAd(frame_, kAdFrames)) return false;
    Touch(TouchPhase::Down, at);
    Touch(TouchPhase::Up, at);
    return true;
}

bool LevelAutoplayer::TapObject(const GameObject* go) {
    // Between levels there is no level camera, so the main camera places the object on the screen.
    std::optional<Vector2> at = ScreenPoint::Of(go, level_ ? level_->MainCamera.get() : Camera::main());
    return at && Tap(*at);
}

void LevelAutoplayer::Touch(TouchPhase phase, Vector2 at) {
    if (touchSender) {
        touchSender(phase, at);
    } else if (phase == TouchPhase::Down) {
        InputInjector::TouchDown(0, at);
    } else if (phase == TouchPhase::Move) {
        InputInjector::TouchMove(0, at);
    } else {
        InputInjector::TouchUp(0, at);
    }
    // Each phase gets a frame of its own; a press and a release in the same frame could be missed
    // by code that looks at input once a frame.
    Frames(1);
}

// The condition is tested before each frame and once more after the last. One that already holds
// costs no frame, and a limit of 0 still tests once.
bool LevelAutoplayer::WaitFor(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Frames(1);
    }
    return done();
}

void LevelAutoplayer::Frames(int n) {
    for (int i = 0; i < n; ++i)
        frame_();
}

// In spite of its name, the saver's list holds furniture ids and not a number, so earning a star
// means that this piece's id is in it. A piece without furniture data never earns one.
bool LevelAutoplayer::Earns(const BaseFunitureRayCast& piece) const {
    const BaseFurniture* furniture = piece.Furniture.get();
    if (!furniture) return false;
    const std::vector<int32_t>& starred = level_->Saver->Saver.StarCount;
    return std::find(starred.begin(), starred.end(), furniture->Id) != starred.end();
}

}  // namespace th
