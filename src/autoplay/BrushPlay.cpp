/*
 * Paints the room's brushes one after another through the HUD's tray: tap the brush's button, wait
 * for the tray, tap a card, wait for the tray to close, then check that the brush took that paint.
 * The first step that does not work ends the run with its reason in failure. The tray is shared,
 * so it must have closed before the next brush is opened.
 */
#include "autoplay/BrushPlay.h"

#include <algorithm>
#include <vector>

#include "home/BrushButton.h"
#include "home/BrushManager.h"
#include "level/play/CurrentLevelSaver.h"
#include "platform/core/GameObject.h"
#include "ui/CurrentLevelUI.h"
#include "ui/FunitureDisplay.h"
#include "ui/FunitureDisplayItem.h"

namespace th {

namespace {

constexpr int kTrayFrames = 30;  // the tray opens or closes

// The id must be a valid index into configs; Pick checks that first. An unowned paint with Count 0
// is free unless its type is AD, and one with Count 50 is not.
bool Free(const BrushManager& brush, int32_t id) {
    if (brush.Owns(id)) return true;
    const BrushConfig& paint = brush.configs[static_cast<size_t>(id)];
    return paint.Count == 0 && paint.Type != MoneyType::AD;
}

// The card to tap: a free paint other than the one on show first, else the one on show.
const FunitureDisplayItem* Pick(const FunitureDisplay& tray, const BrushManager& brush) {
    const FunitureDisplayItem* shown = nullptr;
    for (const Ptr<FunitureDisplayItem>& card : tray.items) {
        if (!card || !card->gameObject()->activeInHierarchy() || !card->Btn()) continue;
        const int32_t id = card->currentid;
        if (id < 0 || static_cast<size_t>(id) >= brush.configs.size()) continue;
        // The paint on show is kept as a fallback without asking whether it is free, and the
        // search goes on for another one.
        if (id == brush.ManagerSaver.CurrentId) {
            shown = card.get();
        } else if (Free(brush, id)) {
            return card.get();
        }
    }
    return shown;
}

}  // namespace

bool BrushPlay::PaintAll(const CurrentLevelSaver& saver, const Hands& hands, std::string& failure) {
    // A missing HUD or tray matters only once a brush needs painting; a room without usable
    // brushes still returns true.
    CurrentLevelUI* hud = CurrentLevelUI::Current();
    FunitureDisplay* tray = hud ? hud->DisplayUI.get() : nullptr;
    for (const Ptr<LevelBrush>& entry : saver.BrushManagers) {
        auto* brush = dynamic_cast<BrushManager*>(entry.get());
        // Inactive brushes and those without a button are passed over and do not count as
        // failures.
        if (!brush || !brush->gameObject()->activeInHierarchy() || !brush->_button) continue;
        const std::string name = brush->gameObject()->name();
        if (!hands.tap(brush->_button->gameObject())) {
            failure = "the button of brush " + name + " is off the screen";
            return false;
        }
        if (!tray || !hands.waitFor([tray] { return tray->gameObject()->activeSelf(); }, kTrayFrames)) {
            failure = "the tray did not open on the paints of brush " + name;
            return false;
        }
        const FunitureDisplayItem* card = Pick(*tray, *brush);
        if (!card || !hands.tap(card->Btn()->gameObject())) {
            failure = "the tray of brush " + name + " shows no paint to pick";
            return false;
        }
        // Read before the wait, since the card belongs to the tray and may change while frames
        // pass.
        const int32_t id = card->currentid;
        if (!hands.waitFor([tray] { return !tray->gameObject()->activeSelf(); }, kTrayFrames)) {
            failure = "the tray of brush " + name + " stayed open after a pick";
            return false;
        }
        if (brush->ManagerSaver.CurrentId != id) {
            failure = "brush " + name + " did not take paint " + std::to_string(id);
            return false;
        }
    }
    return true;
}

}  // namespace th
