#pragma once

#include <deque>
#include <memory>

#include "level/play/ILevelStatus.h"
#include "platform/core/Ptr.h"

namespace th {

class CurrentLevelManager;

// The step machine of one visit of a level: the state entered last and the states still to come, in
// the fixed order add furniture, drag pieces, ending. It never goes back; the step reached is kept in
// the level save, so the next visit begins there. Finished actions (a piece first put from a box, a
// box emptied, a furniture choice, clutter removed) are reported to the current state.
class LevelContext {
public:
    std::unique_ptr<ILevelStatus> _curStatus;
    std::deque<std::unique_ptr<ILevelStatus>> _queuedStatus;

    explicit LevelContext(CurrentLevelManager* level);

    // Enters the state of that step; the states before it are dropped unentered. A step no state has
    // ends on the ending.
    void Begin(LevelStep levelStep);
    // Leaves the current state and enters the next one; past the ending nothing happens.
    void Next();
    // Forwards to the current state. Each finished action and each new step is saved at once.
    void FinishStep();

private:
    // Announces the step the level save now holds.
    void SendStepChange() const;
    // Writes the level save: a game stopped without its quit (killed, out of power) comes back at the
    // last finished action or step, not at the start of the visit.
    void SaveProgress() const;

    Ptr<CurrentLevelManager> level_;
};

}  // namespace th
