#pragma once

#include <cstddef>

#include "platform/async/Routine.h"
#include "platform/async/RoutineHandle.h"

namespace th {

class Component;

// Starting and stopping routines. A routine belongs to its owner component: it stops (its frames are
// destroyed, so RAII in the body runs) when the owner is disabled, its object deactivated or it is
// destroyed, and it never resumes afterwards, even when the owner is enabled again. Routines resume
// in the after-update phase in the order they were started.
class Routines {
public:
    // Runs the body at once up to its first wait. On an owner that is not active and enabled, logs
    // an error and does not run it (the returned handle is not running).
    static RoutineHandle Start(Component* owner, Routine routine);
    // Stopping a routine from inside itself takes effect at its next wait.
    static void Stop(const RoutineHandle& handle);
    static void StopAll(const Component* owner);
    static size_t runningCount();
    static size_t runningCount(const Component* owner);
};

// Shorthands for component code: `StartRoutine(this, Blink());`.
inline RoutineHandle StartRoutine(Component* owner, Routine routine) {
    return Routines::Start(owner, std::move(routine));
}
inline void StopRoutine(const RoutineHandle& handle) {
    Routines::Stop(handle);
}
inline void StopAllRoutines(const Component* owner) {
    Routines::StopAll(owner);
}

}  // namespace th
