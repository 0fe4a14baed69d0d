#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/async/CancellationToken.h"
#include "platform/async/CompletionSource.h"
#include "platform/async/OperationAwaiter.h"
#include "platform/async/StateAwaiter.h"
#include "platform/async/Task.h"
#include "platform/core/AsyncOperation.h"
#include "platform/core/Scene.h"

namespace th {

// Which clock a delay runs on: game time follows the time scale (frozen at 0), unscaled time ignores
// it but keeps the per-frame cap, real time is the wall clock of the frame loop.
enum class DelayKind { GameTime, UnscaledTime, RealTime };

// The waits tasks are made of. Each is a Task that starts at once; every wait that takes a token
// ends with OperationCanceled as soon as the token is cancelled (at once if it already is).
// Waits end in the after-update phase, never in the frame they began.
class Tasks {
public:
    static Task<void> NextFrame(CancellationToken token = {});
    // Ends in the first frame whose clock reading reaches the start reading plus the delay.
    static Task<void> Delay(int64_t milliseconds, DelayKind kind = DelayKind::GameTime,
                            CancellationToken token = {});
    static Task<void> Delay(int64_t milliseconds, CancellationToken token);
    // Checked once at the call (a condition that holds ends the wait at once), then each frame.
    static Task<void> WaitUntil(std::function<bool()> condition, CancellationToken token = {});
    static Task<void> WaitWhile(std::function<bool()> condition, CancellationToken token = {});
    // A scene load or unload; gives the loaded scene. Also `co_await SceneManager::LoadSceneAsync(...)`.
    static Task<Scene> WaitFor(std::shared_ptr<AsyncOperation> operation, CancellationToken token = {});

    // Ends when every task has ended. Fails with the first failure in argument order; otherwise,
    // if any was cancelled, is cancelled; otherwise gives every result in argument order.
    template <class T>
    static Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks);
    static Task<void> WhenAll(std::vector<Task<void>> tasks);
    template <class... Ts>
    requires(sizeof...(Ts) > 0 &&
             (!std::is_void_v<Ts> && ...)) static Task<std::tuple<Ts...>> WhenAll(Task<Ts>... tasks);
    template <class... Rest>
    requires(std::same_as<Rest, Task<void>>&&...) static Task<void> WhenAll(Task<void> first, Rest... rest);

    static Task<void> CompletedTask();
    template <class T>
    static Task<T> FromResult(T value) {
        CompletionSource<T> source;
        source.TrySetResult(std::move(value));
        return source.task();
    }
    static Task<void> FromCanceled();

private:
    static Task<void> WhenAllStates(std::vector<std::shared_ptr<detail::TaskStateBase>> states);
};

// Awaiting a scene operation directly: `Scene s = co_await SceneManager::LoadSceneAsync("Home");`
inline detail::OperationAwaiter operator co_await(std::shared_ptr<AsyncOperation> operation) {
    return detail::OperationAwaiter(std::move(operation), {});
}

template <class T>
Task<std::vector<T>> Tasks::WhenAll(std::vector<Task<T>> tasks) {
    std::vector<std::shared_ptr<detail::TaskStateBase>> states;
    states.reserve(tasks.size());
    for (const Task<T>& t : tasks)
        states.push_back(t.state());
    co_await WhenAllStates(std::move(states));
    std::vector<T> results;
    results.reserve(tasks.size());
    for (const Task<T>& t : tasks)
        results.push_back(t.Result());
    co_return results;
}

template <class... Ts>
requires(sizeof...(Ts) > 0 &&
         (!std::is_void_v<Ts> && ...)) Task<std::tuple<Ts...>> Tasks::WhenAll(Task<Ts>... tasks) {
    std::vector<std::shared_ptr<detail::TaskStateBase>> states{tasks.state()...};
    co_await WhenAllStates(std::move(states));
    co_return std::tuple<Ts...>(tasks.Result()...);
}

template <class... Rest>
requires(std::same_as<Rest, Task<void>>&&...) Task<void> Tasks::WhenAll(Task<void> first, Rest... rest) {
    return WhenAllStates({first.state(), rest.state()...});
}

}  // namespace th
