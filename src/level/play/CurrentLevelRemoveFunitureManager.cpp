/*
 * Hides a piece of clutter for good when its button is tapped and counts that as a finished
 * action. Init copies the saved record, Remove updates the copy, and the level saver collects it
 * from ManagerSaver when it saves.
 */
#include "level/play/CurrentLevelRemoveFunitureManager.h"

#include "level/play/CurrentLevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/CurveTraits.h"
#include "platform/ui/Button.h"

namespace th {

TH_COMPONENT(CurrentLevelRemoveFunitureManager, scaleCurve, animationDuration, Button);

void CurrentLevelRemoveFunitureManager::Init(const FunitureRemoveManagerSaver& managerSaver) {
    ManagerSaver = managerSaver;
    gameObject()->SetActive(!ManagerSaver.hasRemove);
}

void CurrentLevelRemoveFunitureManager::Remove() {
    if (ManagerSaver.hasRemove) return;  // a second tap on the way out
    ManagerSaver.hasRemove = true;
    gameObject()->SetActive(false);
    // Reported last, so the step machine finds the clutter already marked and hidden.
    if (CurrentLevelManager* level = CurrentLevelManager::Instance.get()) level->FinishStep();
}

void CurrentLevelRemoveFunitureManager::Start() {
    if (!Button) return;
    Ptr<CurrentLevelRemoveFunitureManager> self = this;
    clickListener_ = Button->onClick.AddListener([self] {
        if (self) self->Remove();
    });
}

void CurrentLevelRemoveFunitureManager::OnDestroy() {
    // A negative id means Start registered no listener.
    if (Button && clickListener_ >= 0) Button->onClick.RemoveListener(clickListener_);
}

}  // namespace th
