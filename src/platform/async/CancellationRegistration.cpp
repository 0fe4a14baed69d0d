/*
 * Moves and removes a callback registration, where id 0 means there is nothing to remove.
 */
#include "platform/async/CancellationRegistration.h"

#include <utility>

#include "platform/async/CancellationState.h"

namespace th {

CancellationRegistration::CancellationRegistration(CancellationRegistration&& other) noexcept
    : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& other) noexcept {
    if (this != &other) {
        // The registration held so far goes first; overwriting its id would leave its callback in
        // place with no way to remove it.
        Dispose();
        state_ = std::move(other.state_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void CancellationRegistration::Dispose() {
    if (id_ == 0) return;
    if (auto state = state_.lock()) state->Remove(id_);
    state_.reset();
    id_ = 0;
}

}  // namespace th
