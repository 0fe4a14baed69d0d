/*
 * Implements the three steps as operations on the level save's step and counters. Entering a
 * playable step records it, recounts the actions it needs and refreshes the HUD; FinishStep raises
 * the done count and refreshes again. Exit clears both counters, so the next step starts from
 * zero. The done count is not cleared on entry, which lets a resumed visit continue where the save
 * left it.
 */
#include "level/play/LevelStatus.h"

#include "level/boxes/OrganizeBox.h"
#include "level/play/CurrentLevelFunitureManager.h"
#include "level/play/CurrentLevelManager.h"
#include "level/play/CurrentLevelSaver.h"
#include "level/play/LevelHud.h"
#include "level/play/LevelUIData.h"

namespace th {

namespace {

void ShowOnHud(CurrentLevelManager* level, const LevelUIData& data) {
    if (level && level->LevelUI) level->LevelUI->RefreshUI(data);
}

}  // namespace

// Points into the saver component itself, so writes through it change the live save. A non-null
// result also proves that the level and its saver exist, which is why callers then use
// Level()->Saver unchecked.
LevelSaver* LevelStatus::Save() const {
    CurrentLevelManager* level = Level();
    return level && level->Saver ? &level->Saver->Saver : nullptr;
}

float LevelStatus::Progress() const {
    const LevelSaver* save = Save();
    // Avoids dividing by zero when a step needs no action.
    if (!save || save->FinishStepTotallCount == 0) return 0.0f;
    return static_cast<float>(save->FinishStepCount) / static_cast<float>(save->FinishStepTotallCount);
}

void LevelStatus::ResetCounters() const {
    if (LevelSaver* save = Save()) {
        save->FinishStepCount = 0;
        save->FinishStepTotallCount = 0;
    }
}

// ---- step 3 ----

void AddFunitureStatu::Enter() {
    InitData();
    RefreshUI();
    if (CurrentLevelManager* level = Level()) {
        level->SetRoomFuniture(true);
        level->SetOrgBox(false);
    }
}

void AddFunitureStatu::InitData() {
    LevelSaver* save = Save();
    if (!save) return;
    save->LevelSteep = _curStep;
    int32_t total = 0;
    for (const Ptr<CurrentLevelFunitureManager>& slot : Level()->Saver->FunitureManagers) {
        // With five slots of which two are active from the beginning, the total is 3, and a saved
        // count of 1 shows a third of the bar.
        if (slot && !slot->IsActiveBeginGame) ++total;
    }
    save->FinishStepTotallCount = total;
}

void AddFunitureStatu::RefreshUI() {
    const LevelSaver* save = Save();
    if (!save) return;
    LevelUIData data;
    data.Progress = Progress();
    data.BStarVis = false;
    data.Step = _curStep;
    // A total of 0 satisfies this at once, so the button shows although the progress is 0.
    data.NextVis = save->FinishStepCount >= save->FinishStepTotallCount;
    ShowOnHud(Level(), data);
}

void AddFunitureStatu::FinishStep() {
    LevelSaver* save = Save();
    if (!save) return;
    save->FinishStepCount += 1;
    RefreshUI();
}

void AddFunitureStatu::Exit() {
    ResetCounters();
}

// ---- step 4 ----

void DragFunitureStatu::Enter() {
    InitData();
    RfreshUI();
    if (CurrentLevelManager* level = Level()) {
        level->SetRoomFuniture(false);
        level->SetOrgBox(true);
    }
}

void DragFunitureStatu::InitData() {
    LevelSaver* save = Save();
    if (!save) return;
    save->LevelSteep = _curStep;
    int32_t total = 0;
    for (const Ptr<OrganizeBox>& box : Level()->Saver->OrganizeBoxs) {
        if (box) total += box->GetDragCount();
    }
    save->FinishStepTotallCount = total;
}

void DragFunitureStatu::RfreshUI() {
    const LevelSaver* save = Save();
    if (!save) return;
    LevelUIData data;
    data.Progress = Progress();
    data.Step = _curStep;
    data.BStarVis = true;
    // Reached on entry too, when a resumed save is already complete or the boxes hand out nothing.
    if (save->FinishStepCount >= save->FinishStepTotallCount) {
        data.NextVis = true;
        Level()->ChecknotPlaceObj();
    }
    ShowOnHud(Level(), data);
}

void DragFunitureStatu::FinishStep() {
    LevelSaver* save = Save();
    if (!save) return;
    if (save->FinishStepCount < save->FinishStepTotallCount) {
        // The count stops at the total: at 4 of 5 it becomes 5, and a further call leaves it
        // there.
        save->FinishStepCount += 1;
    } else {
        save->FinishStepCount = save->FinishStepTotallCount;
        Level()->ChecknotPlaceObj();
    }
    RfreshUI();
}

void DragFunitureStatu::Exit() {
    ResetCounters();
}

// ---- step 6 ----

void GameEndStatu::Enter() {
    CurrentLevelManager* level = Level();
    if (!level) return;
    level->SetRoomFuniture(false);
    // The step is recorded before BackInit runs, so the save already names the ending by then.
    if (LevelSaver* save = Save()) save->LevelSteep = _curStep;
    level->BackInit();
}

}  // namespace th
