#pragma once

#include "platform/core/Portable.h"

#include "platform/async/FrameWait.h"
#include "platform/async/SlotAwaiter.h"

namespace th::detail {

// A task waiting for frames to pass, time to pass, or a condition.
class FrameWaitAwaiter : public SlotAwaiter {
public:
    FrameWaitAwaiter(FrameWait wait, CancellationToken token)
        : SlotAwaiter(std::move(token)), wait_(std::move(wait)) {}

    // A condition that already holds lets the task go on without waiting a frame.
    bool await_ready() const { return !cancelRequested() && wait_.conditionMet(); }
    template <class Promise>
    bool await_suspend(coro::coroutine_handle<Promise> frame) {
        if (!Suspend(frame)) return false;
        Schedule();
        return true;
    }
    void await_resume() { Resumed(); }

private:
    void Schedule();

    FrameWait wait_;
};

}  // namespace th::detail
