// Costs of the queries the drag and placement code runs many times per frame.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Debug.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

namespace {

using th::BoxCollider;
using th::Physics;
using th::Quaternion;
using th::Vector3;

// The engine keeps the object; callers hold the raw pointer no longer than the Engine::Reset that
// ends their benchmark.
BoxCollider* MakeBox(Vector3 position, Vector3 size, Quaternion rotation) {
    th::GameObject* go = th::GameObject::Create("Box");
    go->transform()->SetPositionAndRotation(position, rotation);
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    return box;
}

// Runs first in each benchmark here, before any box is made, so that the collider count is the one
// the benchmark asks for.
void Start() {
    th::Debug::SetEchoToStderr(false);
    th::Engine::Reset();
}

// Axis-aligned piece sunk into a floor, and two turned boxes whose edges cross.
void BM_ComputePenetration(benchmark::State& state) {
    Start();
    const bool turned = state.range(0) != 0;
    BoxCollider* a = MakeBox({}, Vector3::one(), Quaternion::identity());
    BoxCollider* b = MakeBox({}, {10, 1, 10}, Quaternion::identity());
    // Both boxes were made at the origin, and these poses go to the query as arguments, so no
    // transform moves. Unturned, the unit box at y 0.45 reaches down to -0.05 and the floor, 1
    // high and centred at -0.5, ends at 0: they overlap by 0.05.
    Vector3 posA(0.2f, 0.45f, -0.1f), posB(0, -0.5f, 0);
    Quaternion rotA = turned ? Quaternion::Euler(45, 10, 0) : Quaternion::identity();
    Quaternion rotB = turned ? Quaternion::Euler(0, 30, 45) : Quaternion::identity();
    Vector3 direction;
    float depth = 0;
    for (auto _ : state) {
        bool hit = Physics::ComputePenetration(a, posA, rotA, b, posB, rotB, direction, depth);
        benchmark::DoNotOptimize(hit);
        benchmark::DoNotOptimize(direction);
    }
    th::Engine::Reset();
}

// A room full of boxes and rays from a camera above: most rays end on something.
void BM_Raycast(benchmark::State& state) {
    Start();
    const int count = static_cast<int>(state.range(0));
    // The fixed seed repeats the same room and rays from run to run of one build. Adding or
    // reordering draws changes the layout and with it the hit rate.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> place(-20.0f, 20.0f), extent(0.2f, 1.5f), turn(0.0f, 360.0f);
    for (int i = 0; i < count; ++i) {
        MakeBox({place(rng), place(rng) * 0.1f, place(rng)}, {extent(rng), extent(rng), extent(rng)},
                Quaternion::Euler(0, turn(rng), 0));
    }
    // Takes over the poses of the new boxes before the clock starts.
    Physics::SyncTransforms();
    std::vector<th::Ray> rays;
    // Each ray aims from the camera point at a spot on the plane y = 0, with x and z between -20
    // and 20. Draws of 5 and 10 give the direction (5, -30, 40), which from (0, 30, -30) leads to
    // (5, 0, 10).
    for (int i = 0; i < 256; ++i)
        rays.emplace_back(Vector3(0, 30, -30), Vector3(place(rng), -30, place(rng) + 30));
    size_t next = 0;
    int hits = 0;
    th::RaycastHit hit;
    for (auto _ : state) {
        hits += Physics::Raycast(rays[next], hit) ? 1 : 0;
        next = (next + 1) % rays.size();
    }
    // Hits divided by iterations, so 640 hits in 1000 passes show as 0.64.
    state.counters["hit_rate"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
    th::Engine::Reset();
}

// The neighbour search of the snap step: an axis-aligned query box among many colliders.
void BM_OverlapBox(benchmark::State& state) {
    Start();
    const int count = static_cast<int>(state.range(0));
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> place(-20.0f, 20.0f), extent(0.2f, 1.5f);
    // The centres share the query's height of 0, so x and z alone decide which boxes it meets.
    for (int i = 0; i < count; ++i)
        MakeBox({place(rng), 0, place(rng)}, {extent(rng), extent(rng), extent(rng)}, Quaternion::identity());
    Physics::SyncTransforms();
    for (auto _ : state) {
        auto found = Physics::OverlapBox({1, 0, 1}, {1.5f, 0.5f, 1.5f});
        benchmark::DoNotOptimize(found.data());
    }
    th::Engine::Reset();
}

// Synchronizing after one piece moved, with many colliders resting.
void BM_SyncTransformsOneMoved(benchmark::State& state) {
    Start();
    const int count = static_cast<int>(state.range(0));
    // Ends up as the last box of the row, so the argument must be at least 1; with 0 it would stay
    // null.
    BoxCollider* moving = nullptr;
    for (int i = 0; i < count; ++i)
        moving = MakeBox({static_cast<float>(i), 0, 0}, Vector3::one(), Quaternion::identity());
    float x = 0;
    for (auto _ : state) {
        moving->transform()->SetPosition({x, 1, 0});
        // The small step gives the next pass a new position, so the synchronization has a real
        // change to process.
        x += 0.001f;
        Physics::SyncTransforms();
    }
    th::Engine::Reset();
}

}  // namespace

BENCHMARK(BM_ComputePenetration)->Arg(0)->Arg(1);
BENCHMARK(BM_Raycast)->Arg(100)->Arg(1000);
BENCHMARK(BM_OverlapBox)->Arg(1000);
BENCHMARK(BM_SyncTransformsOneMoved)->Arg(1000);

BENCHMARK_MAIN();
