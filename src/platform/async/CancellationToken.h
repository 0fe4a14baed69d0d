#pragma once

#include <functional>
#include <memory>

#include "platform/async/CancellationRegistration.h"

namespace th {

namespace detail {
class CancellationState;
}

// Read side of a CancellationTokenSource, passed by value into waits. A default token never cancels.
class CancellationToken {
public:
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const;
    bool CanBeCanceled() const { return state_ != nullptr; }
    // Runs the callback when the source is cancelled (at once if it already is). Keep the registration:
    // dropping it removes the callback.
    CancellationRegistration Register(std::function<void()> callback) const;
    // Throws OperationCanceled when cancellation was requested.
    void ThrowIfCancellationRequested() const;

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : state_(std::move(state)) {}

    std::shared_ptr<detail::CancellationState> state_;
};

}  // namespace th
