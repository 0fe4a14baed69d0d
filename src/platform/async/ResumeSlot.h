#pragma once

#include <exception>
#include "platform/core/Portable.h"

#include "platform/async/CancellationRegistration.h"

namespace th::detail {

// One suspension of a task: whichever of its wakers fires first (the wait ending, its token being
// cancelled) resumes the task; every later one finds the slot spent. A destroyed task frame empties
// its slot, so late wakers never touch freed memory.
class ResumeSlot {
public:
    explicit ResumeSlot(coro::coroutine_handle<> handle) : handle_(handle) {}

    bool pending() const { return static_cast<bool>(handle_); }
    bool canceled() const { return canceled_; }
    const std::exception_ptr& error() const { return error_; }
    CancellationRegistration& registration() { return registration_; }

    // Resumes the task unless already resumed, destroyed, or the engine is resetting.
    void Resume();
    void Cancel();
    void Fail(std::exception_ptr error);
    // The task frame is going away without resuming.
    void Invalidate();

    // While the engine resets, nothing resumes: suspended frames are destroyed instead.
    static void SetResetting(bool resetting);
    static bool resetting();

private:
    coro::coroutine_handle<> handle_;
    bool canceled_ = false;
    std::exception_ptr error_;
    CancellationRegistration registration_;
};

}  // namespace th::detail
