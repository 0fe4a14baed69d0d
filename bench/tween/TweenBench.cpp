// Cost of the tween update per active float tween per frame, with 10,000 tweens playing.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/log/Debug.h"
#include "platform/tween/Tweens.h"

namespace {

void BM_FloatTweens(benchmark::State& state) {
    th::Debug::SetEchoToStderr(false);
    th::Engine::Reset();
    const int count = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<size_t>(count), 0.0f);
    for (int i = 0; i < count; ++i) {
        float* v = &values[static_cast<size_t>(i)];
        // Endless yoyo loops so none finishes while the benchmark runs.
        th::Tweens::To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f + 0.001f * i)
            .SetEase(th::Ease::InOutQuad)
            .SetLoops(-1, th::LoopType::Yoyo);
    }
    th::Engine::Step();
    for (auto _ : state) {
        th::Engine::Step();
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["per_tween"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    th::Engine::Reset();
}

}  // namespace

BENCHMARK(BM_FloatTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
