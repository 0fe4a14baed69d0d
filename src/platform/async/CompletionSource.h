#pragma once

#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/async/OperationCanceled.h"
#include "platform/async/Task.h"
#include "platform/async/TaskState.h"

namespace th {

// A task completed by hand, for callback APIs (asset loads, ad callbacks delivered on the main
// thread). Tasks awaiting task() resume inside the TrySet call that completes it. Only the first
// TrySet counts; the others return false.
template <class T = void>
class CompletionSource {
public:
    CompletionSource() : state_(std::make_shared<detail::TaskState<T>>()) {}

    Task<T> task() const { return Task<T>(state_); }

    template <class U = T>
    requires(!std::is_void_v<T> && std::is_constructible_v<T, U&&>) bool TrySetResult(U&& value) {
        if (state_->done()) return false;
        auto state = state_;  // an awaiter resumed below may destroy this source
        state->value.emplace(std::forward<U>(value));
        return state->Finish(nullptr);
    }
    template <class U = T>
    requires std::is_void_v<U>
    bool TrySetResult() {
        auto state = state_;
        return state->Finish(nullptr);
    }
    // An OperationCanceled error ends the task as cancelled, any other as failed.
    bool TrySetException(std::exception_ptr error) {
        if (!error) return false;
        auto state = state_;
        return state->Finish(std::move(error));
    }
    template <class E>
    bool TrySetException(E error) {
        return TrySetException(std::make_exception_ptr(std::move(error)));
    }
    bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(OperationCanceled())); }

private:
    std::shared_ptr<detail::TaskState<T>> state_;
};

}  // namespace th
