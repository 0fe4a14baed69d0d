/*
 * Registers the recording components with their base classes and lets the recording HUD's finish
 * button advance the current level.
 */
#include "LevelDoubles.h"

#include "level/play/CurrentLevelManager.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"

namespace th::test {

TH_COMPONENT(RecordingHud, FinishButton).Base<LevelHud>();
TH_COMPONENT(RecordingSlotButton).Base<FunitureSlotButton>();
TH_COMPONENT(RecordingBrush).Base<LevelBrush>();

void RecordingHud::Start() {
    if (!FinishButton) return;
    FinishButton->onClick.AddListener([] {
        // Looked up at each click, so a click without a level does nothing.
        if (CurrentLevelManager* level = CurrentLevelManager::Instance.get()) level->NextStatu();
    });
}

}  // namespace th::test
