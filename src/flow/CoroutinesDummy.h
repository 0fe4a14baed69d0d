#pragma once

#include <cstdint>
#include <map>

#include "platform/async/Routine.h"
#include "platform/async/RoutineHandle.h"
#include "platform/core/Behaviour.h"

namespace th {

// Host of the game's long-lived routines: lives on the scene object "CoroutinesManager" and lets code
// stop a routine later by a number instead of holding the routine handle.
class CoroutinesDummy : public Behaviour {
public:
    // Starts the routine on this object; ids count up from 1 and are never reused.
    int64_t NewCoroutine(Routine routine);
    // Stops the routine with this id when it is known; its entry stays.
    void DelCoroutine(int64_t id);

    int64_t _idx = 0;
    std::map<int64_t, RoutineHandle> _dictCoroutines;

protected:
    bool receivesUpdates() const override { return false; }
};

}  // namespace th
