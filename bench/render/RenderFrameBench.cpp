#include <benchmark/benchmark.h>

#include <string>

#include "game/render/DemoScene.h"
#include "platform/backend/EglContext.h"
#include "platform/backend/GlesRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/log/Debug.h"
#include "platform/render/Graphics.h"

namespace {

// One frame of the demo room drawn off-screen and finished (read back, so the GPU work is done).
void BM_DemoRoomFrame(benchmark::State& state) {
    th::Debug::SetEchoToStderr(false);
    std::string error;
    auto context = th::EglContext::Create(error);
    if (!context) {
        state.SkipWithError(("no EGL context: " + error).c_str());
        return;
    }
    auto renderer = th::GlesRenderer::Create(error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    th::Engine::Reset();
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    th::Screen::SetResolution(w, h);
    th::Graphics::SetDevice(renderer.get());
    th::app::DemoScene::Build();
    th::Engine::Step();
    std::vector<uint8_t> pixel;
    // Warm-up outside the timing: the first frames compile the shaders and upload meshes and textures.
    for (int i = 0; i < 10; ++i) {
        renderer->RenderFrame();
        renderer->ReadPixels(nullptr, w / 2, h / 2, 1, 1, pixel);
    }
    for (auto _ : state) {
        renderer->RenderFrame();
        renderer->ReadPixels(nullptr, w / 2, h / 2, 1, 1, pixel);
        benchmark::DoNotOptimize(pixel.data());
    }
    state.counters["drawCalls"] = renderer->stats().drawCalls;
    th::Graphics::SetDevice(nullptr);
    th::Engine::Reset();
    th::Screen::ResetForEngine();
    renderer.reset();
}
BENCHMARK(BM_DemoRoomFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
