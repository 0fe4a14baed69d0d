#pragma once

#include <memory>
#include "platform/core/Portable.h"

#include "platform/async/SlotAwaiter.h"
#include "platform/async/TaskState.h"

namespace th::detail {

// A task waiting for another task to end. Resuming never throws here: the caller decides what the
// outcome means (awaiting a task rethrows its failure; WhenAll gathers every outcome first).
class StateAwaiter : public SlotAwaiter {
public:
    explicit StateAwaiter(std::shared_ptr<TaskStateBase> state) : state_(std::move(state)) {}

    bool await_ready() const { return !state_ || state_->done(); }
    template <class Promise>
    bool await_suspend(coro::coroutine_handle<Promise> frame) {
        Suspend(frame);
        Listen();
        return true;
    }
    void await_resume() const {}

protected:
    const std::shared_ptr<TaskStateBase>& state() const { return state_; }

private:
    void Listen();

    std::shared_ptr<TaskStateBase> state_;
};

}  // namespace th::detail
