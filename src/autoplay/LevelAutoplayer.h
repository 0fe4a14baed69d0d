#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "autoplay/RoomReport.h"
#include "platform/core/Ptr.h"
#include "platform/math/Vector2.h"

namespace th {

class BaseFunitureRayCast;
class CurrentLevelManager;
class DrawerPlay;
class GameObject;
class ObjType;
class OrganizeBox;

// Plays the level that is open to its end through touches alone, as a player does. In the furnishing
// step it opens each variant slot's tray and picks a variant it owns or that is free, taps every
// clutter's button and presses the HUD's finish button. In the drag step it taps each organize box
// and drags every piece handed out onto a surface where it earns its star (PlacementSearch), trying
// further points and surfaces when a landing is refused; then it finishes the step and leaves through
// the ending screen's button. Each touch takes effect in the next frame; `frame` steps one frame (the
// engine's step by default; a test may pass its own).
class LevelAutoplayer {
public:
    explicit LevelAutoplayer(std::function<void()> frame = {});

    // Plays the open level (its controller started) and reports. `beforeEnding` runs once every piece
    // is placed, before the drag step's finish button (for a picture of the room as the player left it).
    RoomReport Play(const std::function<void()>& beforeEnding = {});

    // Drags tried per piece before it is given up.
    int maxTriesPerPiece = 24;

    enum class TouchPhase { Down, Move, Up };
    // Where the one finger's touches go (screen pixels from the lower left): straight into the
    // engine's input when empty; the browser build sends them through the page as pointer events.
    std::function<void(TouchPhase phase, Vector2 at)> touchSender;

private:
    // The special pieces' handling plays through the same touches.
    friend class BookPlay;
    friend class DrawerPlay;
    friend class RowPlay;

    bool FurnishStep(RoomReport& report);
    bool PickVariants(RoomReport& report);
    bool ClearClutter(RoomReport& report);
    bool DragStep(RoomReport& report);
    bool EmptyBox(OrganizeBox& box, RoomReport& report);
    // Drags the piece until it earns its star; the reason it could not otherwise. Drawers opened on
    // the way are closed again.
    std::optional<std::string> Place(BaseFunitureRayCast& piece, RoomReport& report);
    std::optional<std::string> PlaceWith(BaseFunitureRayCast& piece, DrawerPlay& drawers, RoomReport& report);
    // One drag of the piece to the screen point of the drag ray; true when it landed on the surface.
    bool DragOnce(BaseFunitureRayCast& piece, const ObjType& surface, Vector2 dropPoint, RoomReport& report);
    // How far inside the screen's border a dragging finger stays.
    float FingerMargin() const;
    bool PressFinish(RoomReport& report, const char* what);
    bool LeaveThroughEnding(RoomReport& report);

    bool Tap(Vector2 at);
    bool TapObject(const GameObject* go);
    void Touch(TouchPhase phase, Vector2 at);
    bool WaitFor(const std::function<bool()>& done, int maxFrames);
    void Frames(int n);
    bool Earns(const BaseFunitureRayCast& piece) const;

    std::function<void()> frame_;
    std::function<void()> beforeEnding_;
    // Pieces put without their star in this step, and why.
    std::vector<std::pair<Ptr<BaseFunitureRayCast>, std::string>> left_;
    Ptr<CurrentLevelManager> level_;
};

}  // namespace th
