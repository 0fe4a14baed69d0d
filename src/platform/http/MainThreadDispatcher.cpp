#include "platform/http/MainThreadDispatcher.h"

#include <deque>
#include <mutex>
#include <utility>

#include "platform/core/Engine.h"

namespace th {

namespace {

struct Posted {
    std::uint64_t session = 0;
    std::function<void()> callback;
};

struct DispatchState {
    std::mutex mutex;
    std::deque<Posted> queue;
    std::uint64_t session = 1;
};

// Never destroyed: worker threads may still post while the process exits.
DispatchState& S() {
    static auto* state = new DispatchState();
    return *state;
}

}  // namespace

void MainThreadDispatcher::EnsureInstalled() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Engine::AddFrameHook(
        Engine::Phase::EarlyUpdate, [] { Drain(); }, true);
    Engine::AddResetHook([] {
        std::deque<Posted> dropped;
        {
            std::lock_guard lock(S().mutex);
            ++S().session;
            dropped.swap(S().queue);
        }
        // Destroyed outside the lock: a callback's captures may post again.
    });
}

std::uint64_t MainThreadDispatcher::session() {
    std::lock_guard lock(S().mutex);
    return S().session;
}

void MainThreadDispatcher::Post(std::uint64_t session, std::function<void()> callback) {
    std::lock_guard lock(S().mutex);
    if (session != S().session) return;
    S().queue.push_back({session, std::move(callback)});
}

void MainThreadDispatcher::Drain() {
    std::deque<Posted> batch;
    std::uint64_t current = 0;
    {
        std::lock_guard lock(S().mutex);
        batch.swap(S().queue);
        current = S().session;
    }
    for (Posted& p : batch) {
        // A callback may reset the engine (tests); what was posted before that is stale.
        if (p.session != current || session() != current) break;
        p.callback();
    }
}

std::size_t MainThreadDispatcher::pendingCount() {
    std::lock_guard lock(S().mutex);
    return S().queue.size();
}

}  // namespace th
