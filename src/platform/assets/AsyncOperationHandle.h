#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

#include "platform/assets/AssetException.h"
#include "platform/assets/AssetOperation.h"
#include "platform/async/Task.h"

namespace th {

// What every operation handle offers, typed or not. A handle is a cheap, copyable view of one
// operation; copies see the same state. An empty handle is invalid and reads as a failure.
class AsyncOperationHandleBase {
public:
    AsyncOperationHandleBase() = default;
    explicit AsyncOperationHandleBase(std::shared_ptr<AssetOperation> operation)
        : op_(std::move(operation)) {}

    // True while the operation exists and has not been released.
    bool IsValid() const { return op_ && !op_->released(); }
    bool IsDone() const { return !op_ || op_->isDone(); }
    AsyncOperationStatus Status() const { return op_ ? op_->status() : AsyncOperationStatus::Failed; }
    // 0..1, 1 once done.
    float PercentComplete() const { return op_ ? op_->percentComplete() : 1.0f; }
    DownloadStatus GetDownloadStatus() const {
        return op_ ? op_->downloadStatus() : DownloadStatus{0, 0, true};
    }
    // Why it failed; empty otherwise.
    std::string Error() const { return op_ ? op_->error() : std::string("invalid operation handle"); }
    std::string DebugName() const { return op_ ? op_->name() : std::string(); }

    // Ends when the operation does (at once for an empty handle); never fails.
    Task<void> WhenDone() const { return op_ ? op_->WhenDone() : CompletedTask(); }

    const std::shared_ptr<AssetOperation>& operation() const { return op_; }

    friend bool operator==(const AsyncOperationHandleBase& a, const AsyncOperationHandleBase& b) {
        return a.op_ == b.op_;
    }

protected:
    static Task<void> CompletedTask() {
        CompletionSource<void> source;
        source.TrySetResult();
        return source.task();
    }

    std::shared_ptr<AssetOperation> op_;
};

// A handle whose operation gives a T (a loaded asset as std::shared_ptr<X>, an instance as
// Ptr<GameObject>, a size, a list of catalogs...).
template <class T = void>
class AsyncOperationHandle : public AsyncOperationHandleBase {
public:
    using AsyncOperationHandleBase::AsyncOperationHandleBase;

    // The result once succeeded; a default T while running, after a failure, and once a release
    // let go of what it named.
    const T& Result() const {
        static const T empty{};
        if (!op_ || op_->status() != AsyncOperationStatus::Succeeded) return empty;
        const T* value = std::any_cast<T>(&op_->result());
        return value ? *value : empty;
    }

    // The result as a task: it fails with AssetException (the operation's message) when the
    // operation does.
    Task<T> AsTask() const { return Await(*this); }

    // Runs once done (at once when it already is).
    void OnCompleted(std::function<void(const AsyncOperationHandle&)> callback) const {
        if (!op_) {
            callback(*this);
            return;
        }
        // Weak: an operation that never ends (engine reset) must not keep itself alive.
        std::weak_ptr<AssetOperation> weak = op_;
        op_->OnCompleted(
            [weak, callback = std::move(callback)] { callback(AsyncOperationHandle(weak.lock())); });
    }

private:
    static Task<T> Await(AsyncOperationHandle handle) {
        co_await handle.WhenDone();
        if (handle.Status() != AsyncOperationStatus::Succeeded) throw AssetException(handle.Error());
        co_return handle.Result();
    }
};

// An untyped handle: holds any operation (what the game keeps when it only needs to release it
// later) and converts back to the typed handle of its result.
template <>
class AsyncOperationHandle<void> : public AsyncOperationHandleBase {
public:
    using AsyncOperationHandleBase::AsyncOperationHandleBase;
    template <class U>
    AsyncOperationHandle(const AsyncOperationHandle<U>& typed)
        : AsyncOperationHandleBase(typed.operation()) {}

    // The typed handle, or an empty one when the operation does not give a U.
    template <class U>
    AsyncOperationHandle<U> Convert() const {
        if (!op_ || op_->resultType() != std::type_index(typeid(U))) return {};
        return AsyncOperationHandle<U>(op_);
    }

    // Fails with AssetException when the operation does.
    Task<void> AsTask() const { return Await(*this); }

private:
    static Task<void> Await(AsyncOperationHandle handle) {
        co_await handle.WhenDone();
        if (handle.Status() != AsyncOperationStatus::Succeeded) throw AssetException(handle.Error());
    }
};

}  // namespace th
