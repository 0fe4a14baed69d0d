/*
 * Suspends a task on a fresh resume slot, then turns the way the slot ended into a return or an
 * exception.
 */
#include "platform/async/SlotAwaiter.h"

#include "platform/async/OperationCanceled.h"

namespace th::detail {

bool SlotAwaiter::Suspend(coro::coroutine_handle<> frame, TaskPromiseBase& promise) {
    if (token_.IsCancellationRequested()) {
        canceledBeforeSuspending_ = true;
        return false;
    }
    slot_ = std::make_shared<ResumeSlot>(frame);
    promise.SetSlot(slot_);
    if (token_.CanBeCanceled()) {
        // The token's callback holds the slot weakly, so a long-lived token doesn't keep finished
        // waits alive.
        std::weak_ptr<ResumeSlot> weak = slot_;
        slot_->registration() = token_.Register([weak] {
            if (auto slot = weak.lock()) slot->Cancel();
        });
    }
    return true;
}

void SlotAwaiter::Resumed() {
    if (canceledBeforeSuspending_) throw OperationCanceled();
    // No slot means the await was ready and never suspended.
    if (!slot_) return;
    slot_->registration().Dispose();
    if (slot_->canceled()) throw OperationCanceled();
    if (slot_->error()) std::rethrow_exception(slot_->error());
}

}  // namespace th::detail
