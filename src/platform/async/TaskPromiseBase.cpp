#include "platform/async/TaskPromiseBase.h"

#include "platform/async/AsyncLoop.h"

namespace th::detail {

namespace {
TaskPromiseBase* g_head = nullptr;
size_t g_live = 0;
}  // namespace

TaskPromiseBase::TaskPromiseBase(std::shared_ptr<TaskStateBase> state, coro::coroutine_handle<> frame)
    : state_(std::move(state)), frame_(frame) {
    AsyncLoop::EnsureInstalled();
    next_ = g_head;
    if (g_head) g_head->prev_ = this;
    g_head = this;
    ++g_live;
}

TaskPromiseBase::~TaskPromiseBase() {
    if (slot_) slot_->Invalidate();
    if (!finished_ && state_) state_->Abandon();
    if (prev_) prev_->next_ = next_;
    if (next_) next_->prev_ = prev_;
    if (g_head == this) g_head = next_;
    --g_live;
}

void TaskPromiseBase::FinalAwaiter::await_suspend(coro::coroutine_handle<> frame) const noexcept {
    // Free the frame first, then publish: whoever is resumed by the outcome may drop the last
    // handle, and the frame must not outlive the task's end.
    std::shared_ptr<TaskStateBase> state = std::move(promise_->state_);
    std::exception_ptr error = std::move(promise_->error_);
    promise_->finished_ = true;
    frame.destroy();
    state->Finish(std::move(error));
}

void TaskPromiseBase::DestroyAllSuspended() {
    // Destroying a frame may start (and suspend) new tasks from RAII code: repeat until none is left.
    while (g_head)
        g_head->frame_.destroy();
}

size_t TaskPromiseBase::liveCount() {
    return g_live;
}

}  // namespace th::detail
