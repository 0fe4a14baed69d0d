#pragma once

#include <deque>
#include <memory>

#include "level/play/ILevelStatus.h"

namespace th {

// The step machine of one visit of a level: the state entered last and the states still to come.
// Finished actions (a piece first put from a box, a box emptied, a furniture choice) are reported to
// the current state.
class LevelContext {
public:
    std::unique_ptr<ILevelStatus> _curStatus;
    std::deque<std::unique_ptr<ILevelStatus>> _queuedStatus;

    // Forwards to the current state.
    void FinishStep();
};

}  // namespace th
