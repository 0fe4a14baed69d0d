#include "platform/async/CancellationTokenSource.h"

#include "platform/async/CancellationState.h"

namespace th {

CancellationTokenSource::CancellationTokenSource() : state_(std::make_shared<detail::CancellationState>()) {}

CancellationTokenSource::~CancellationTokenSource() = default;

void CancellationTokenSource::Cancel() {
    if (!state_) return;
    // A callback may destroy this source; keep the state alive while they run.
    auto state = state_;
    state->Cancel();
}

bool CancellationTokenSource::IsCancellationRequested() const {
    return state_ && state_->canceled();
}

}  // namespace th
