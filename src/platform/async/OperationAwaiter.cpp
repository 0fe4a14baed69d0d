/*
 * Resumes a task when its scene operation completes.
 */
#include "platform/async/OperationAwaiter.h"

namespace th::detail {

void OperationAwaiter::Listen() {
    // Held weakly so the callback does not keep the slot alive; once it is gone, completion does
    // nothing.
    std::weak_ptr<ResumeSlot> weak = slot();
    operation_->OnCompleted([weak](AsyncOperation&) {
        if (auto slot = weak.lock()) slot->Resume();
    });
}

Scene OperationAwaiter::await_resume() {
    Resumed();
    if (!operation_ || operation_->failed()) return Scene();
    return operation_->scene();
}

}  // namespace th::detail
