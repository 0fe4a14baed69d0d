#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace th::detail {

enum class TaskStatus { Pending, Succeeded, Faulted, Canceled };

// The outcome of a task, shared by the task's handles, its coroutine frame (until it ends) and any
// completion source. Outlives the frame: the frame is freed as soon as the task ends.
class TaskStateBase {
public:
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    // A failure nobody awaited, read or forgot is logged here, so no failure goes unseen.
    ~TaskStateBase();

    TaskStatus status() const { return status_; }
    bool done() const { return status_ != TaskStatus::Pending; }
    const std::exception_ptr& error() const { return error_; }

    // Runs the callback once the task has ended (at once when it already has).
    void OnDone(std::function<void()> callback);
    // Ends the task: succeeded without an error, cancelled for OperationCanceled, failed otherwise.
    // Returns false when it had already ended.
    bool Finish(std::exception_ptr error);
    // The frame was destroyed before ending (engine reset): cancelled, and nobody is resumed.
    void Abandon();

    // Someone took note of the outcome (awaited it, read it): a failure is theirs to handle.
    void MarkObserved() { observed_ = true; }
    // Fire and forget: a failure is logged when it happens.
    void Forget();
    // Throws the failure (or OperationCanceled) of an ended task; logic_error while it still runs.
    void RethrowIfFailed() const;

    static bool IsCancellation(const std::exception_ptr& error);
    static std::string Describe(const std::exception_ptr& error);

private:
    void LogFailure();

    TaskStatus status_ = TaskStatus::Pending;
    std::exception_ptr error_;
    std::vector<std::function<void()>> continuations_;
    bool observed_ = false;
    bool forgotten_ = false;
    bool logged_ = false;
};

template <class T>
class TaskState : public TaskStateBase {
public:
    std::optional<T> value;
};

template <>
class TaskState<void> : public TaskStateBase {};

}  // namespace th::detail
