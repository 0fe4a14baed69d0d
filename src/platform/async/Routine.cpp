#include "platform/async/Routine.h"

#include <utility>

#include "platform/async/RoutineScheduler.h"

namespace th {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (frame_) frame_.destroy();
        frame_ = other.Release();
    }
    return *this;
}

Routine::~Routine() {
    if (frame_) frame_.destroy();
}

Routine::Handle Routine::Release() noexcept {
    return std::exchange(frame_, {});
}

coro::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle frame) const noexcept {
    promise_type& p = frame.promise();
    // A nested routine hands control back to its caller, which frees it; the started body stays
    // suspended here until the scheduler frees it.
    if (p.parent_) return p.parent_;
    if (p.record_) detail::RoutineScheduler::Finished(p.record_);
    return coro::noop_coroutine();
}

Routine::NestedAwaiter::~NestedAwaiter() {
    // While the child runs or waits, the routine's chain owns it (stopping destroys it leaf first).
    if (child_ && !started_) child_.destroy();
}

coro::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& child = child_.promise();
    child.record_ = parent.promise().record_;
    child.parent_ = parent;
    started_ = true;
    return child_;
}

void Routine::NestedAwaiter::await_resume() {
    if (!child_) return;
    // The child finished and handed control back: free it, then pass its failure on.
    Handle child = std::exchange(child_, {});
    std::exception_ptr error = child.promise().error_;
    child.destroy();
    if (error) std::rethrow_exception(error);
}

}  // namespace th
