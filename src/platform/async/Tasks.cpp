/*
 * Builds the basic task waits out of awaiters for frame waits, scene operations and other tasks'
 * states. The frame and scene waits are small coroutines whose parameters live in the frame until
 * the wait ends, while the WhenAll overload here only collects states and leaves the waiting to
 * WhenAllStates.
 */
#include "platform/async/Tasks.h"

#include "platform/async/FrameWait.h"
#include "platform/async/FrameWaitAwaiter.h"

namespace th {

namespace {

detail::FrameWait::Kind ClockOf(DelayKind kind) {
    switch (kind) {
        case DelayKind::UnscaledTime:
            return detail::FrameWait::Kind::UnscaledTime;
        case DelayKind::RealTime:
            return detail::FrameWait::Kind::RealTime;
        case DelayKind::GameTime:
            break;
    }
    // GameTime breaks out of the switch to here, so a value outside the enum also runs on game
    // time.
    return detail::FrameWait::Kind::GameTime;
}

}  // namespace

Task<void> Tasks::NextFrame(CancellationToken token) {
    co_await detail::FrameWaitAwaiter(detail::FrameWait::NextFrame(), std::move(token));
}

Task<void> Tasks::Delay(int64_t milliseconds, DelayKind kind, CancellationToken token) {
    // Converted before dividing, so fractions survive: 250 ms gives 0.25 s, where integer division
    // would give 0.
    double seconds = static_cast<double>(milliseconds) / 1000.0;
    co_await detail::FrameWaitAwaiter(detail::FrameWait::Seconds(ClockOf(kind), seconds), std::move(token));
}

// Lets a caller pass a token without naming a clock.
Task<void> Tasks::Delay(int64_t milliseconds, CancellationToken token) {
    return Delay(milliseconds, DelayKind::GameTime, std::move(token));
}

Task<void> Tasks::WaitUntil(std::function<bool()> condition, CancellationToken token) {
    co_await detail::FrameWaitAwaiter(detail::FrameWait::Until(std::move(condition)), std::move(token));
}

Task<void> Tasks::WaitWhile(std::function<bool()> condition, CancellationToken token) {
    co_await detail::FrameWaitAwaiter(detail::FrameWait::While(std::move(condition)), std::move(token));
}

Task<Scene> Tasks::WaitFor(std::shared_ptr<AsyncOperation> operation, CancellationToken token) {
    co_return co_await detail::OperationAwaiter(std::move(operation), std::move(token));
}

Task<void> Tasks::WhenAll(std::vector<Task<void>> tasks) {
    std::vector<std::shared_ptr<detail::TaskStateBase>> states;
    states.reserve(tasks.size());
    for (const Task<void>& t : tasks)
        states.push_back(t.state());
    return WhenAllStates(std::move(states));
}

// `states` is taken by value so it lives in the coroutine frame and the loop references stay valid
// across each wait. If the third task ends first, its turn later finds it done and passes without
// suspending.
Task<void> Tasks::WhenAllStates(std::vector<std::shared_ptr<detail::TaskStateBase>> states) {
    // Waiting in order is enough: the last one to end resumes this, whatever the order they end in.
    for (const auto& state : states)
        co_await detail::StateAwaiter(state);
    // Every outcome is reported through this task, so none of them is logged as unobserved.
    for (const auto& state : states)
        state->MarkObserved();
    // Failures get a full pass before cancellations: with the first task cancelled and the second
    // faulted, the second's error is thrown.
    for (const auto& state : states)
        if (state->status() == detail::TaskStatus::Faulted) std::rethrow_exception(state->error());
    for (const auto& state : states)
        if (state->status() == detail::TaskStatus::Canceled) std::rethrow_exception(state->error());
}

// The outcome is set before the task is handed out, so awaiting it goes on without suspending.
Task<void> Tasks::CompletedTask() {
    CompletionSource<void> source;
    source.TrySetResult();
    return source.task();
}

Task<void> Tasks::FromCanceled() {
    CompletionSource<void> source;
    source.TrySetCanceled();
    return source.task();
}

}  // namespace th
