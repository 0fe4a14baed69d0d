#pragma once

#include <memory>

#include "platform/async/CancellationToken.h"

namespace th {

namespace detail {
class CancellationState;
}

// Owns a cancellation flag. Cancel runs every registered callback at once, on the calling thread
// (the main loop): tasks waiting with one of its tokens end with OperationCanceled right there.
// Destroying the source does not cancel; its tokens simply never fire.
class CancellationTokenSource {
public:
    CancellationTokenSource();
    CancellationTokenSource(const CancellationTokenSource&) = delete;
    CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;
    CancellationTokenSource(CancellationTokenSource&&) noexcept = default;
    CancellationTokenSource& operator=(CancellationTokenSource&&) noexcept = default;
    ~CancellationTokenSource();

    CancellationToken Token() const { return CancellationToken(state_); }
    void Cancel();
    bool IsCancellationRequested() const;

private:
    std::shared_ptr<detail::CancellationState> state_;
};

}  // namespace th
