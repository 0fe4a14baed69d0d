/*
 * Resumes the waiting task through a weak slot when the awaited state ends.
 */
#include "platform/async/StateAwaiter.h"

namespace th::detail {

void StateAwaiter::Listen() {
    std::weak_ptr<ResumeSlot> weak = slot();
    state_->OnDone([weak] {
        if (auto slot = weak.lock()) slot->Resume();
    });
}

}  // namespace th::detail
