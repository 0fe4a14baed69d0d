/*
 * Passes a click on a furniture slot to the tray of the level's HUD and swaps its own picture once
 * the slot is finished.
 */
#include "ui/FunitureButton.h"

#include "flow/MusicController.h"
#include "level/play/CurrentLevelFunitureManager.h"
#include "level/play/CurrentLevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Image.h"
#include "ui/CurrentLevelUI.h"
#include "ui/FunitureDisplay.h"

namespace th {

TH_COMPONENT(FunitureButton, manager, _Finishsprite)
    .Base<FunitureSlotButton>()
    .Method("Onclick", &FunitureButton::Onclick);

void FunitureButton::Start() {
    Vector3 euler = transform()->localEulerAngles();
    // Only the x angle is replaced, so a button placed at (0, 90, 0) ends at (25, 90, 0).
    baseRotate = {xRotatAngle, euler.y, euler.z};
    transform()->SetLocalEulerAngles(baseRotate);
}

void FunitureButton::Onclick() {
    MusicController::Click();
    CurrentLevelUI* hud = CurrentLevelUI::Current();
    // The tray gets both the slot's manager and this button, because it acts on a choice only
    // while it holds both. Without a HUD of this kind the click just makes its sound.
    if (hud && hud->DisplayUI) hud->DisplayUI->Display(manager.get(), this, false);
}

void FunitureButton::ShowFinish() {
    Image* image = GetComponent<Image>();
    // A button already showing the finished sprite is left untouched, so repeated calls cost no
    // change.
    if (image && image->sprite != _Finishsprite) image->sprite = _Finishsprite;
}

void FunitureButton::ChangeStateToFinish() {
    if (Image* image = GetComponent<Image>()) image->sprite = _Finishsprite;
}

}  // namespace th
