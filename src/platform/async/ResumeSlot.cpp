/*
 * Resumes a suspended task at most once, using the handle itself as the mark that it is still
 * waiting.
 */
#include "platform/async/ResumeSlot.h"

namespace th::detail {

namespace {
bool g_resetting = false;
}

void ResumeSlot::SetResetting(bool resetting) {
    g_resetting = resetting;
}

bool ResumeSlot::resetting() {
    return g_resetting;
}

void ResumeSlot::Resume() {
    if (!handle_ || g_resetting) return;
    coro::coroutine_handle<> h = handle_;
    // Emptied before resuming, because the task may run on and trigger this slot's other wakers.
    handle_ = {};
    registration_.Dispose();
    h.resume();
}

void ResumeSlot::Cancel() {
    if (!handle_ || g_resetting) return;
    canceled_ = true;
    Resume();
}

void ResumeSlot::Fail(std::exception_ptr error) {
    if (!handle_ || g_resetting) return;
    error_ = std::move(error);
    Resume();
}

void ResumeSlot::Invalidate() {
    handle_ = {};
    registration_.Dispose();
}

}  // namespace th::detail
