#pragma once

#include <memory>
#include <type_traits>
#include "platform/core/Portable.h"

#include "platform/async/CancellationToken.h"
#include "platform/async/ResumeSlot.h"
#include "platform/async/TaskPromiseBase.h"

namespace th::detail {

// Base of the task awaiters: one resume slot per suspension, woken by the wait or by the token.
class SlotAwaiter {
protected:
    explicit SlotAwaiter(CancellationToken token = {}) : token_(std::move(token)) {}

    bool cancelRequested() const { return token_.IsCancellationRequested(); }

    // Prepares the suspension. False when the token is already cancelled: then the task goes on at
    // once and Resumed() throws.
    template <class Promise>
    bool Suspend(coro::coroutine_handle<Promise> frame) {
        static_assert(std::is_base_of_v<TaskPromiseBase, Promise>,
                      "this wait can only be awaited inside a Task coroutine");
        return Suspend(frame, frame.promise());
    }
    // Called on resumption: throws OperationCanceled, or the failure the wait ended with.
    void Resumed();

    const std::shared_ptr<ResumeSlot>& slot() const { return slot_; }

private:
    bool Suspend(coro::coroutine_handle<> frame, TaskPromiseBase& promise);

    CancellationToken token_;
    std::shared_ptr<ResumeSlot> slot_;
    bool canceledBeforeSuspending_ = false;
};

}  // namespace th::detail
