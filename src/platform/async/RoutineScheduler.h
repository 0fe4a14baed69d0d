#pragma once

#include <cstddef>
#include <memory>
#include "platform/core/Portable.h"

#include "platform/async/FrameWait.h"

namespace th {
class Component;
}

namespace th::detail {

struct RoutineRecord;

// The running routines, in the order they were started. A routine runs only inside Resume (from
// Start or from a frame phase); stopping one that is running takes effect when it next waits.
class RoutineScheduler {
public:
    // Runs the routine to its first wait; returns its record (already done if it never waited).
    static std::shared_ptr<RoutineRecord> Start(Component* owner, coro::coroutine_handle<> root);
    static void Suspend(RoutineRecord* record, coro::coroutine_handle<> frame, FrameWait wait);
    static void Finished(RoutineRecord* record);
    static void Stop(RoutineRecord* record);
    static void StopAll(const Component* owner);
    static size_t runningCount();
    static size_t runningCount(const Component* owner);

    static void RunAfterUpdate();
    static void RunEndOfFrame();
    static void OnComponentDisabled(Component* component);
    // Destroys every routine's frames without resuming them.
    static void Reset();

private:
    static void Resume(RoutineRecord* record);
    static void DestroyFrames(RoutineRecord* record);
    static void Forget(RoutineRecord* record);
    static void Compact();
};

}  // namespace th::detail
