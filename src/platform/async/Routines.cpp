/*
 * Checks that a routine may start, then hands its coroutine to the scheduler, which keeps the
 * running list. Starting passes through the owner checks, the reset check and the loop
 * installation in that order, and a refusal at any check gives back an empty handle. Stopping and
 * counting go straight to the scheduler.
 */
#include "platform/async/Routines.h"

#include <string>

#include "platform/async/AsyncLoop.h"
#include "platform/async/ResumeSlot.h"
#include "platform/async/RoutineRecord.h"
#include "platform/async/RoutineScheduler.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/log/Debug.h"

namespace th {

RoutineHandle Routines::Start(Component* owner, Routine routine) {
    if (!routine) return {};
    if (!owner) {
        Debug::LogError("Routine couldn't be started because it has no owner");
        return {};
    }
    GameObject* go = owner->gameObject();
    if (!go || !go->activeInHierarchy()) {
        Debug::LogError("Routine couldn't be started because the game object '" +
                        (go ? go->name() : std::string()) + "' is inactive");
        return {};
    }
    if (!owner->isEnabledSelf()) {
        Debug::LogError("Routine couldn't be started because its component on '" + go->name() +
                        "' is disabled");
        return {};
    }
    // Code run while the engine resets (RAII of frames being destroyed) starts nothing.
    if (detail::ResumeSlot::resetting()) return {};
    detail::AsyncLoop::EnsureInstalled();
    // Release() comes after every check, so on the early returns the coroutine still belongs to
    // the `routine` parameter.
    return RoutineHandle(detail::RoutineScheduler::Start(owner, routine.Release()));
}

void Routines::Stop(const RoutineHandle& handle) {
    // The handle doesn't keep the record alive: if lock() gives null the routine is already gone
    // and stopping does nothing.
    if (auto record = handle.record().lock()) detail::RoutineScheduler::Stop(record.get());
}

void Routines::StopAll(const Component* owner) {
    detail::RoutineScheduler::StopAll(owner);
}

size_t Routines::runningCount() {
    return detail::RoutineScheduler::runningCount();
}

size_t Routines::runningCount(const Component* owner) {
    return detail::RoutineScheduler::runningCount(owner);
}

}  // namespace th
