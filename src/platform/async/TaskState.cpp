/*
 * Holds a task's outcome, moves it once from pending to ended, and runs the callbacks that wait
 * for it. The observed, forgotten and logged flags together decide whether and when a failure is
 * logged.
 */
#include "platform/async/TaskState.h"

#include <stdexcept>

#include "platform/async/OperationCanceled.h"
#include "platform/log/Debug.h"

namespace th::detail {

TaskStateBase::~TaskStateBase() {
    if (status_ == TaskStatus::Faulted && !observed_) LogFailure();
}

void TaskStateBase::OnDone(std::function<void()> callback) {
    if (done()) {
        callback();
        return;
    }
    continuations_.push_back(std::move(callback));
}

// Status and error are stored before any callback runs, because a resumed task reads them straight
// away.
bool TaskStateBase::Finish(std::exception_ptr error) {
    if (done()) return false;
    if (!error) {
        status_ = TaskStatus::Succeeded;
    } else if (IsCancellation(error)) {
        status_ = TaskStatus::Canceled;
    } else {
        status_ = TaskStatus::Faulted;
    }
    error_ = std::move(error);
    if (status_ == TaskStatus::Faulted && forgotten_) LogFailure();
    // Moved to a local first, so the loop doesn't depend on the member; a callback registered
    // meanwhile sees done() and runs at once.
    auto continuations = std::move(continuations_);
    continuations_.clear();
    for (auto& c : continuations)
        c();
    return true;
}

void TaskStateBase::Abandon() {
    if (done()) return;
    status_ = TaskStatus::Canceled;
    error_ = std::make_exception_ptr(OperationCanceled());
    continuations_.clear();
}

// Marking it observed keeps the destructor quiet; a later failure is logged by Finish through
// `forgotten_`, an earlier one right here.
void TaskStateBase::Forget() {
    forgotten_ = true;
    observed_ = true;
    if (status_ == TaskStatus::Faulted) LogFailure();
}

void TaskStateBase::RethrowIfFailed() const {
    if (!done()) throw std::logic_error("The task has not completed yet");
    if (error_) std::rethrow_exception(error_);
}

bool TaskStateBase::IsCancellation(const std::exception_ptr& error) {
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceled&) {
        return true;
    } catch (...) {
        return false;
    }
}

std::string TaskStateBase::Describe(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "A task failed with an exception that is not a std::exception";
    }
}

void TaskStateBase::LogFailure() {
    // Forget and the destructor can both reach a failure that Finish has logged; this flag keeps
    // it to one message.
    if (logged_) return;
    logged_ = true;
    observed_ = true;
    Debug::LogError(Describe(error_));
}

}  // namespace th::detail
