#pragma once

#include "level/play/ILevelStatus.h"
#include "platform/core/Ptr.h"

namespace th {

class CurrentLevelManager;
struct LevelSaver;

// What the three steps share: the level they run in and its save's counters.
class LevelStatus : public ILevelStatus {
public:
    explicit LevelStatus(CurrentLevelManager* level) : level_(level) {}

protected:
    CurrentLevelManager* Level() const { return level_.get(); }
    // The level save's record, or null when the level has no saver.
    LevelSaver* Save() const;
    // Actions done / actions needed; 0 when nothing is needed.
    float Progress() const;
    // A step left: nothing done, nothing needed.
    void ResetCounters() const;

private:
    Ptr<CurrentLevelManager> level_;
};

// Step 3: the player adds the room's new furniture (one action per slot not filled from the start).
class AddFunitureStatu : public LevelStatus {
public:
    using LevelStatus::LevelStatus;
    void FinishStep() override;
    LevelStep GetStep() const override { return _curStep; }
    void Enter() override;
    void Exit() override;

private:
    void InitData();
    void RefreshUI();
    static constexpr LevelStep _curStep = LevelStep::AddtoNewfurniture;
};

// Step 4: the player drags the pieces the organize boxes hand out (one action per piece).
class DragFunitureStatu : public LevelStatus {
public:
    using LevelStatus::LevelStatus;
    void FinishStep() override;
    LevelStep GetStep() const override { return _curStep; }
    void Enter() override;
    void Exit() override;

private:
    void InitData();
    void RfreshUI();
    static constexpr LevelStep _curStep = LevelStep::AddtoNewDragfurniture;
};

// Step 6: the ending.
class GameEndStatu : public LevelStatus {
public:
    using LevelStatus::LevelStatus;
    void FinishStep() override {}
    LevelStep GetStep() const override { return _curStep; }
    void Enter() override;
    void Exit() override {}

private:
    static constexpr LevelStep _curStep = LevelStep::GameEnding;
};

}  // namespace th
