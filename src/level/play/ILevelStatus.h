#pragma once

#include "level/play/LevelStep.h"

namespace th {

// One step of a level's step machine.
class ILevelStatus {
public:
    virtual ~ILevelStatus() = default;
    // One more action of this step is done.
    virtual void FinishStep() = 0;
    virtual LevelStep GetStep() const = 0;
    virtual void Enter() = 0;
    virtual void Exit() = 0;
};

}  // namespace th
