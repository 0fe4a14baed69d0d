#pragma once

#include <cstddef>
#include <exception>
#include <memory>
#include "platform/core/Portable.h"

#include "platform/async/ResumeSlot.h"
#include "platform/async/TaskState.h"

namespace th::detail {

// What every task coroutine shares: it starts at once, keeps its frame only while suspended (the
// frame frees itself when the body ends, then the outcome is published), remembers its current
// suspension so a destroyed frame can never be resumed, and is listed so an engine reset can
// destroy every suspended frame without resuming it.
class TaskPromiseBase {
public:
    TaskPromiseBase(const TaskPromiseBase&) = delete;
    TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;

    coro::suspend_never initial_suspend() const noexcept { return {}; }

    class FinalAwaiter {
    public:
        explicit FinalAwaiter(TaskPromiseBase* promise) : promise_(promise) {}
        bool await_ready() const noexcept { return false; }
        void await_suspend(coro::coroutine_handle<> frame) const noexcept;
        void await_resume() const noexcept {}

    private:
        TaskPromiseBase* promise_;
    };
    FinalAwaiter final_suspend() noexcept { return FinalAwaiter(this); }
    void unhandled_exception() noexcept { error_ = std::current_exception(); }

    void SetSlot(std::shared_ptr<ResumeSlot> slot) { slot_ = std::move(slot); }

    // Engine reset: destroys every suspended task frame, innermost RAII first within each frame.
    static void DestroyAllSuspended();
    static size_t liveCount();

protected:
    TaskPromiseBase(std::shared_ptr<TaskStateBase> state, coro::coroutine_handle<> frame);
    ~TaskPromiseBase();

    std::shared_ptr<TaskStateBase> state_;

private:
    coro::coroutine_handle<> frame_;
    std::exception_ptr error_;
    std::shared_ptr<ResumeSlot> slot_;
    bool finished_ = false;
    TaskPromiseBase* prev_ = nullptr;
    TaskPromiseBase* next_ = nullptr;
};

}  // namespace th::detail
