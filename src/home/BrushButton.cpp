/*
 * Connects a brush's button to the level's tray and changes its picture. A click hands the tray
 * both the brush and this button; BrushManager switches the picture when it restores or applies a
 * paint.
 */
#include "home/BrushButton.h"

#include "home/BrushManager.h"
#include "level/play/CurrentLevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Image.h"
#include "ui/CurrentLevelUI.h"
#include "ui/FunitureDisplay.h"

namespace th {

TH_COMPONENT(BrushButton, manager, _Finishsprite).Method("Onclick", &BrushButton::Onclick);

void BrushButton::Onclick() {
    CurrentLevelManager* level = CurrentLevelManager::Instance.get();
    // The cast gives null for any other kind of level screen, and the click then does nothing.
    auto* hud = level ? dynamic_cast<CurrentLevelUI*>(level->LevelUI.get()) : nullptr;
    if (hud && hud->DisplayUI && manager) hud->DisplayUI->Display(manager.get(), this);
}

void BrushButton::ShowFinish() {
    Image* image = GetComponent<Image>();
    if (image && image->sprite != _Finishsprite) image->sprite = _Finishsprite;
}

void BrushButton::ChangeStateToFinish() {
    if (Image* image = GetComponent<Image>()) image->sprite = _Finishsprite;
}

}  // namespace th
