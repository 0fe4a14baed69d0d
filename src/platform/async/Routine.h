#pragma once

#include <cstddef>
#include <exception>
#include "platform/core/Portable.h"

#include "platform/async/RoutineWait.h"

namespace th {

namespace detail {
struct RoutineRecord;
}

// A frame-stepped routine body, owned by a component once started with Routines::Start (or
// StartRoutine). Written as a coroutine:
//
//     Routine Blink() {
//         for (;;) {
//             Toggle();
//             co_await WaitForSeconds(0.5);
//         }
//     }
//
// Awaiting another Routine runs it as a nested step: it starts at once and the caller goes on when
// it finishes (its exceptions rethrow in the caller). A routine does nothing until started; dropping
// an unstarted one frees it. An exception escaping the started body is logged and ends the routine.
class [[nodiscard]] Routine {
public:
    class promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    class promise_type {
    public:
        static constexpr bool kIsRoutine = true;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() const noexcept { return {}; }

        class FinalAwaiter {
        public:
            bool await_ready() const noexcept { return false; }
            coro::coroutine_handle<> await_suspend(Handle frame) const noexcept;
            void await_resume() const noexcept {}
        };
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { error_ = std::current_exception(); }
        RoutineWait yield_value(std::nullptr_t) const { return NextFrame(); }

        detail::RoutineRecord* record() const { return record_; }
        void SetRecord(detail::RoutineRecord* record) { record_ = record; }
        Handle parent() const { return parent_; }
        const std::exception_ptr& error() const { return error_; }

    private:
        friend class Routine;
        detail::RoutineRecord* record_ = nullptr;
        Handle parent_;
        std::exception_ptr error_;
    };

    class NestedAwaiter {
    public:
        explicit NestedAwaiter(Handle child) : child_(child) {}
        NestedAwaiter(const NestedAwaiter&) = delete;
        NestedAwaiter& operator=(const NestedAwaiter&) = delete;
        ~NestedAwaiter();
        bool await_ready() const noexcept { return !child_; }
        coro::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume();

    private:
        Handle child_;
        bool started_ = false;
    };

    Routine() = default;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    Routine(Routine&& other) noexcept : frame_(other.Release()) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    explicit operator bool() const { return static_cast<bool>(frame_); }
    // Runs this routine nested in the awaiting one.
    NestedAwaiter operator co_await() && noexcept { return NestedAwaiter(Release()); }
    // Hands the frame over (to the scheduler, or to a nested wait).
    Handle Release() noexcept;

private:
    explicit Routine(Handle frame) : frame_(frame) {}

    Handle frame_;
};

}  // namespace th
