/*
 * Hooks the routine and task schedulers into the engine's frame phases and tears down suspended
 * coroutines on an engine reset.
 */
#include "platform/async/AsyncLoop.h"

#include "platform/async/ResumeSlot.h"
#include "platform/async/RoutineScheduler.h"
#include "platform/async/TaskPromiseBase.h"
#include "platform/async/TaskScheduler.h"
#include "platform/core/Engine.h"

namespace th::detail {

void AsyncLoop::EnsureInstalled() {
    // A second registration would step both schedulers twice per frame.
    static bool installed = false;
    if (installed) return;
    installed = true;
    Engine::AddFrameHook(
        Engine::Phase::AfterUpdate,
        [] {
            RoutineScheduler::RunAfterUpdate();
            TaskScheduler::RunAfterUpdate();
        },
        true);
    Engine::AddFrameHook(
        Engine::Phase::EndOfFrame, [] { RoutineScheduler::RunEndOfFrame(); }, true);
    Engine::AddComponentDisabledListener([](Component* c) { RoutineScheduler::OnComponentDisabled(c); });
    Engine::AddResetHook([] { OnReset(); });
}

void AsyncLoop::OnReset() {
    // Destructors run by the teardown may fire wakers; with this flag set, ResumeSlot ignores
    // them, so no task runs while frames are being destroyed.
    ResumeSlot::SetResetting(true);
    RoutineScheduler::Reset();
    TaskScheduler::Reset();
    TaskPromiseBase::DestroyAllSuspended();
    // Frames destroyed above may have queued waits from their RAII code.
    TaskScheduler::Reset();
    RoutineScheduler::Reset();
    ResumeSlot::SetResetting(false);
}

}  // namespace th::detail
