#pragma once

#include <exception>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include "platform/core/Portable.h"

#include "platform/async/StateAwaiter.h"
#include "platform/async/TaskPromiseBase.h"
#include "platform/async/TaskState.h"

namespace th {

template <class T>
class Task;
template <class T>
class CompletionSource;
class Tasks;

namespace detail {

template <class T>
class TaskPromise : public TaskPromiseBase {
public:
    TaskPromise() : TaskPromiseBase(std::make_shared<TaskState<T>>(), Frame()) {}
    Task<T> get_return_object();
    template <class U>
    void return_value(U&& value) {
        static_cast<TaskState<T>&>(*state_).value.emplace(std::forward<U>(value));
    }

private:
    coro::coroutine_handle<> Frame() { return coro::coroutine_handle<TaskPromise>::from_promise(*this); }
};

template <>
class TaskPromise<void> : public TaskPromiseBase {
public:
    TaskPromise() : TaskPromiseBase(std::make_shared<TaskState<void>>(), Frame()) {}
    Task<void> get_return_object();
    void return_void() const noexcept {}

private:
    coro::coroutine_handle<> Frame() { return coro::coroutine_handle<TaskPromise>::from_promise(*this); }
};

}  // namespace detail

// An awaitable piece of work on the main loop (start-up, scene switches, asset loads, tutorial
// steps). A coroutine returning Task<T> starts at once and runs until its first wait; it resumes only
// from the main loop (its waits end in the after-update phase, scene operations in the scene step,
// completion sources and tokens where they are set). Its frame is freed the moment it ends; the
// outcome stays readable through every copy of the Task.
//
// Awaiting a task from another task (`co_await task`) gives its result or rethrows its failure
// (OperationCanceled when it was cancelled). A failure nobody awaits is logged: at once for a task
// that was Forget()-ed, otherwise when its last handle goes. Cancellation is never logged.
template <class T = void>
class [[nodiscard]] Task {
    static_assert(!std::is_reference_v<T>, "Task results are values");

public:
    using promise_type = detail::TaskPromise<T>;

    // An empty task: not a running task, every query false. Awaiting it is a logic error.
    Task() = default;

    bool valid() const { return state_ != nullptr; }
    bool IsCompleted() const { return state_ && state_->done(); }
    bool IsCompletedSuccessfully() const { return Is(detail::TaskStatus::Succeeded); }
    bool IsFaulted() const { return Is(detail::TaskStatus::Faulted); }
    bool IsCanceled() const { return Is(detail::TaskStatus::Canceled); }

    // The result of a task that succeeded. Throws its failure (OperationCanceled when cancelled), or
    // std::logic_error while it is still running.
    decltype(auto) Result() const {
        Check();
        state_->MarkObserved();
        state_->RethrowIfFailed();
        if constexpr (!std::is_void_v<T>) return static_cast<const T&>(*state_->value);
    }
    // The failure of a task that ended with one (null otherwise). Reading it counts as handling it.
    std::exception_ptr Exception() const {
        if (!state_ || !state_->done()) return nullptr;
        state_->MarkObserved();
        return state_->error();
    }
    // Fire and forget: nobody will await this task; if it fails, its error is logged and the game
    // goes on.
    void Forget() const {
        if (state_) state_->Forget();
    }

    class Awaiter : public detail::StateAwaiter {
    public:
        explicit Awaiter(std::shared_ptr<detail::TaskState<T>> state)
            : StateAwaiter(state), typed_(std::move(state)) {}
        T await_resume() const {
            if (!typed_) throw std::logic_error("Awaiting an empty task");
            typed_->MarkObserved();
            typed_->RethrowIfFailed();
            if constexpr (!std::is_void_v<T>) {
                if constexpr (std::is_copy_constructible_v<T>) {
                    return *typed_->value;
                } else {
                    return std::move(*typed_->value);
                }
            }
        }

    private:
        std::shared_ptr<detail::TaskState<T>> typed_;
    };
    Awaiter operator co_await() const noexcept { return Awaiter(state_); }

    // Internals for WhenAll and completion sources.
    const std::shared_ptr<detail::TaskState<T>>& state() const { return state_; }
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}

private:
    bool Is(detail::TaskStatus s) const { return state_ && state_->status() == s; }
    void Check() const {
        if (!state_) throw std::logic_error("Reading the result of an empty task");
    }

    std::shared_ptr<detail::TaskState<T>> state_;
};

namespace detail {

template <class T>
Task<T> TaskPromise<T>::get_return_object() {
    return Task<T>(std::static_pointer_cast<TaskState<T>>(state_));
}

inline Task<void> TaskPromise<void>::get_return_object() {
    return Task<void>(std::static_pointer_cast<TaskState<void>>(state_));
}

}  // namespace detail

}  // namespace th
