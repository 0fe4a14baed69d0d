#pragma once

#include <memory>
#include "platform/core/Portable.h"

#include "platform/async/SlotAwaiter.h"
#include "platform/core/AsyncOperation.h"
#include "platform/core/Scene.h"

namespace th::detail {

// A task waiting for a scene load or unload. It goes on right when the scene manager finishes the
// operation (in that frame's scene step) and gets the loaded scene (invalid for unloads and for
// loads that failed; the scene manager logs those).
class OperationAwaiter : public SlotAwaiter {
public:
    OperationAwaiter(std::shared_ptr<AsyncOperation> operation, CancellationToken token)
        : SlotAwaiter(std::move(token)), operation_(std::move(operation)) {}

    bool await_ready() const { return !cancelRequested() && (!operation_ || operation_->isDone()); }
    template <class Promise>
    bool await_suspend(coro::coroutine_handle<Promise> frame) {
        if (!Suspend(frame)) return false;
        Listen();
        return true;
    }
    Scene await_resume();

private:
    void Listen();

    std::shared_ptr<AsyncOperation> operation_;
};

}  // namespace th::detail
