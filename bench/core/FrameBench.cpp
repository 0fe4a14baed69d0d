// One frame step of many active objects, each with a behaviour that updates every frame.
#include <benchmark/benchmark.h>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Debug.h"

namespace {

class Spinner : public th::Behaviour {
public:
    float angle = 0.0f;

protected:
    // Kept to one addition, so the time measured is mostly the engine's cost of reaching each
    // object.
    void Update() override { angle += 1.0f; }
};

void BM_FrameStep(benchmark::State& state) {
    th::Debug::SetEchoToStderr(false);
    th::Engine::Reset();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        th::GameObject::Create("Spinner")->AddComponent<Spinner>();
    th::Engine::Step();  // Start runs here
    for (auto _ : state)
        th::Engine::Step();
    // Seconds per object per frame: with 10000 objects, a 2 ms frame shows as 200 ns.
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // The library may call this function several times while it settles the iteration count, so
    // each run must leave no objects for the next.
    th::Engine::Reset();
}

}  // namespace

BENCHMARK(BM_FrameStep)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
