/*
 * Answers for a token from its shared cancellation state; without one, nothing is requested or
 * registered.
 */
#include "platform/async/CancellationToken.h"

#include "platform/async/CancellationState.h"
#include "platform/async/OperationCanceled.h"

namespace th {

bool CancellationToken::IsCancellationRequested() const {
    return state_ && state_->canceled();
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!state_) return {};
    uint64_t id = state_->Add(std::move(callback));
    // Id 0 means Add already ran the callback, so there is nothing to remove later.
    if (id == 0) return {};
    return CancellationRegistration(state_, id);
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceled();
}

}  // namespace th
