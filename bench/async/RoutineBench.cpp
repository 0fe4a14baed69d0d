// Frame cost of many routines and tasks: resumed every frame, or waiting and only checked.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/async/Routines.h"
#include "platform/async/Tasks.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Debug.h"

namespace {

// Owns routines only; no Update of its own, so the frame cost is the routines'.
class Owner : public th::Behaviour {
protected:
    bool receivesUpdates() const override { return false; }
};

// Never finishes by itself. It writes through a pointer to the benchmark's local counter, so it
// must not be resumed after that function returns.
th::Routine EveryFrame(int* counter) {
    for (;;) {
        ++*counter;
        co_await th::NextFrame();
    }
}

// A billion seconds is over 31 years, so the wait does not come due and each frame pays only for
// checking it.
th::Routine LongWait() {
    co_await th::WaitForSeconds(1.0e9);
}

th::Task<void> TaskEveryFrame(int* counter) {
    for (;;) {
        ++*counter;
        co_await th::Tasks::NextFrame();
    }
}

// Routines are dealt out in turn by i % kOwners: 10000 routines give each owner 100.
constexpr int kOwners = 100;

template <class Start>
void RunRoutines(benchmark::State& state, Start start) {
    th::Debug::SetEchoToStderr(false);
    th::Engine::Reset();
    const int count = static_cast<int>(state.range(0));
    std::vector<Owner*> owners;
    for (int i = 0; i < kOwners; ++i)
        owners.push_back(th::GameObject::Create("Owner")->AddComponent<Owner>());
    for (int i = 0; i < count; ++i)
        start(owners[static_cast<size_t>(i % kOwners)]);
    // One step outside the timing, so the work of the first frame is not measured.
    th::Engine::Step();
    for (auto _ : state)
        th::Engine::Step();
    // The rate flag multiplies the count by the iterations and divides by the time; kInvert turns
    // that into seconds per routine per frame. With 10000 routines, a 1 ms frame shows as 100 ns.
    state.counters["per_routine"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    th::Engine::Reset();
}

void BM_RoutinesResumedEveryFrame(benchmark::State& state) {
    int counter = 0;
    RunRoutines(state, [&](Owner* o) { th::StartRoutine(o, EveryFrame(&counter)); });
    benchmark::DoNotOptimize(counter);
}

void BM_RoutinesWaitingOnTime(benchmark::State& state) {
    RunRoutines(state, [](Owner* o) { th::StartRoutine(o, LongWait()); });
}

// Tasks are started without an owner, so this does its own setup instead of using RunRoutines; the
// steps and the counter match, which keeps the two results comparable.
void BM_TasksResumedEveryFrame(benchmark::State& state) {
    int counter = 0;
    th::Debug::SetEchoToStderr(false);
    th::Engine::Reset();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        TaskEveryFrame(&counter).Forget();
    th::Engine::Step();
    for (auto _ : state)
        th::Engine::Step();
    state.counters["per_task"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(counter);
    th::Engine::Reset();
}

}  // namespace

BENCHMARK(BM_RoutinesResumedEveryFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoutinesWaitingOnTime)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TasksResumedEveryFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
