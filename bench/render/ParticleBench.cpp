/*
 * Times a particle system in two ways: a whole engine step while it emits, ages and moves
 * particles, and the building of its quads alone. Both benchmarks take their system from the same
 * setup, which resets the engine and simulates ahead until the particle count has settled. The
 * throughput figures depend on that, since they multiply the iterations by a count read once after
 * the loop.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Debug.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleSystemRenderer.h"

namespace {

// A busy effect: `range(0)` particles alive, sphere-shaped, with gravity, drag and the over-lifetime
// modules on, as the heaviest effects of the game are.
th::ParticleSystem* MakeBusySystem(int alive) {
    th::Debug::SetEchoToStderr(false);
    th::Engine::Reset();
    auto* ps = th::GameObject::Create("Effect")->AddComponent<th::ParticleSystem>();
    ps->main.maxParticles = alive;
    ps->main.startLifetime = 2.0f;
    ps->main.startSpeed = th::MinMaxFloat(1.0f, 3.0f);
    ps->main.gravityModifier = 0.3f;
    ps->main.simulationSpace = th::ParticleSystemSimulationSpace::World;
    ps->shape.shapeType = th::ParticleSystemShapeType::Sphere;
    // Rate times lifetime gives the steady count: for 100 particles, 50 a second living 2 seconds.
    // maxParticles caps it at the same number.
    ps->emission.rateOverTime = static_cast<float>(alive) / 2.0f;
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.size = th::AnimationCurve::EaseInOut(0, 1, 1, 0);
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color = th::Gradient(th::Color::white(), th::Color(1, 1, 1, 0));
    ps->limitVelocityOverLifetime.enabled = true;
    ps->limitVelocityOverLifetime.drag = 0.5f;
    // 2.5 seconds is longer than the 2 second lifetime, so the first particles have already died
    // and births balance deaths when the timing starts.
    ps->Simulate(2.5f, true, true);
    ps->Play();
    return ps;
}

// One engine frame with the system stepping (emission, ageing, motion).
void BM_ParticleFrame(benchmark::State& state) {
    th::ParticleSystem* ps = MakeBusySystem(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        th::Engine::Step();
        benchmark::DoNotOptimize(ps->particleCount());
    }
    state.SetItemsProcessed(state.iterations() * ps->particleCount());
    th::Engine::Reset();
}
BENCHMARK(BM_ParticleFrame)->Arg(100)->Arg(1000)->Arg(5000);

// Building the camera-facing quads the renderer uploads, with the distance sort.
void BM_ParticleBillboards(benchmark::State& state) {
    th::ParticleSystem* ps = MakeBusySystem(static_cast<int>(state.range(0)));
    th::ParticleSystemRenderer* r = ps->renderer();
    r->sortMode = th::ParticleSystemSortMode::Distance;
    // Kept outside the loop because clear() leaves the capacity in place, so later passes need not
    // grow the buffer again.
    std::vector<th::ParticleSystemRenderer::Vertex> vertices;
    // No engine step runs in this loop, so each pass sorts and builds the same particles.
    for (auto _ : state) {
        vertices.clear();
        r->BuildBillboards(th::Vector3::right(), th::Vector3::up(), th::Vector3::forward(),
                           th::Color::white(), {0, 0, 1, 1}, vertices);
        benchmark::DoNotOptimize(vertices.data());
    }
    state.SetItemsProcessed(state.iterations() * ps->particleCount());
    th::Engine::Reset();
}
BENCHMARK(BM_ParticleBillboards)->Arg(100)->Arg(1000)->Arg(5000);

}  // namespace

BENCHMARK_MAIN();
