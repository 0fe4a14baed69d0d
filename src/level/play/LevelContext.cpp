/*
 * Runs a level's steps as a queue of states that is only ever consumed from the front. The
 * constructor fills it, Begin picks the entry point, and Next and FinishStep drive the current
 * state and then write the save.
 */
#include "level/play/LevelContext.h"

#include <cstdint>

#include "config/GlobalFunc.h"
#include "level/play/CurrentLevelManager.h"
#include "level/play/CurrentLevelSaver.h"
#include "level/play/LevelStatus.h"

namespace th {

namespace {

constexpr int kMaxSkippedStates = 30;

}  // namespace

LevelContext::LevelContext(CurrentLevelManager* level) : level_(level) {
    _queuedStatus.push_back(std::make_unique<AddFunitureStatu>(level));
    _queuedStatus.push_back(std::make_unique<DragFunitureStatu>(level));
    _queuedStatus.push_back(std::make_unique<GameEndStatu>(level));
}

void LevelContext::Begin(LevelStep levelStep) {
    // Each pass destroys the state held before it without calling Enter or Exit. For step 4 the
    // first pass takes the step 3 state and the second stops on the match.
    for (int i = 0; i < kMaxSkippedStates && !_queuedStatus.empty(); ++i) {
        _curStatus = std::move(_queuedStatus.front());
        _queuedStatus.pop_front();
        if (_curStatus->GetStep() == levelStep) break;
    }
    if (!_curStatus) return;
    _curStatus->Enter();
    SendStepChange();
}

void LevelContext::Next() {
    if (!_curStatus) return;
    _curStatus->Exit();
    if (_queuedStatus.empty()) return;
    _curStatus = std::move(_queuedStatus.front());
    _queuedStatus.pop_front();
    _curStatus->Enter();
    // Must follow Enter, which writes the new step into the save that this reads.
    SendStepChange();
    SaveProgress();
}

void LevelContext::FinishStep() {
    if (!_curStatus) return;
    _curStatus->FinishStep();
    SaveProgress();
}

void LevelContext::SaveProgress() const {
    CurrentLevelManager* level = level_.get();
    if (level && level->Saver) level->Saver->SaveData();
}

void LevelContext::SendStepChange() const {
    CurrentLevelManager* level = level_.get();
    if (!level || !level->Saver) return;
    GlobalFunc::N(GameEvent::LevelStepChange, static_cast<int32_t>(level->Saver->Saver.LevelSteep));
}

}  // namespace th
