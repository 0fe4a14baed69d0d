// One drag frame of a piece over a furnished room: the drag ray's landing on the floor, the placement
// test against every standing piece and the room's fixed colliders, and the neighbour snap.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "level/drag/BaseFunitureRayCast.h"
#include "level/drag/CurrentLevelColliderManager.h"
#include "level/furniture/BaseFurniture.h"
#include "level/furniture/BaseFurnitureAnnimation.h"
#include "level/furniture/BaseFurnitureRules.h"
#include "level/furniture/ObjType.h"
#include "level/play/CurrentLevelManager.h"
#include "level/play/CurrentLevelSaver.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Transform.h"
#include "platform/log/Debug.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

namespace {

using namespace th;

constexpr float kSpacing = 1.0f;  // grid step of the standing pieces
constexpr float kSize = 0.4f;

struct Room {
    CurrentLevelManager* level = nullptr;
    CurrentLevelSaver* saver = nullptr;
    CurrentLevelColliderManager* tester = nullptr;
    ObjType* floor = nullptr;
    BaseFunitureRayCast* dragged = nullptr;
    int columns = 1;
};

BoxCollider* Box(const std::string& name, Vector3 center, Vector3 size, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->transform()->SetPosition(center);
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    return box;
}

BaseFunitureRayCast* Piece(Room& room, const std::string& name, Vector3 position) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(LayerMask::NameToLayer("Funiture"));
    go->transform()->SetPosition(position);
    GameObject* model = GameObject::Create("Model", go->transform());
    auto* box = go->AddComponent<BoxCollider>();
    box->size = Vector3(kSize, kSize, kSize);
    box->center = Vector3(0, kSize / 2, 0);
    auto* furniture = go->AddComponent<BaseFurniture>();
    auto* rules = go->AddComponent<BaseFurnitureRules>();
    auto* animation = go->AddComponent<BaseFurnitureAnnimation>();
    animation->Model = model->transform();
    auto* drag = go->AddComponent<BaseFunitureRayCast>();
    drag->Boxcollider = box;
    drag->Furniture = furniture;
    drag->_colliderManager = room.tester;
    furniture->RayCast = drag;
    furniture->Rules = rules;
    furniture->Annimation = animation;
    furniture->Id = static_cast<int32_t>(room.saver->DragFuniture.size());
    drag->Message.Id = furniture->Id;
    room.saver->DragFuniture.emplace_back(drag);
    return drag;
}

// A square floor with side planes and two walls, `count` pieces standing on it in a grid, and one
// more piece held by the finger.
Room BuildRoom(int count) {
    Debug::SetEchoToStderr(false);
    Engine::Reset();
    Room room;
    room.columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    const float half = room.columns * kSpacing / 2 + 2;

    GameObject* levelObject = GameObject::Create("Level");
    room.level = levelObject->AddComponent<CurrentLevelManager>();
    room.saver = levelObject->AddComponent<CurrentLevelSaver>();
    room.tester = levelObject->AddComponent<CurrentLevelColliderManager>();
    room.level->Saver = room.saver;
    room.level->Collider = room.tester;
    room.tester->_Saver = room.saver;
    room.tester->Init();

    BoxCollider* floorBox =
        Box("Floor", {0, -0.05f, 0}, {2 * half, 0.1f, 2 * half}, LayerMask::NameToLayer("Room"));
    room.floor = floorBox->gameObject()->AddComponent<ObjType>();
    room.floor->Type = Type::地面;
    room.floor->collider = floorBox;
    room.saver->LevelObjTypes.emplace_back(room.floor);
    room.floor->AttractionplanesColloder = {
        Box("SideLeft", {-half - 0.05f, 1, 0}, {0.1f, 2, 2 * half}),
        Box("SideRight", {half + 0.05f, 1, 0}, {0.1f, 2, 2 * half}),
        Box("SideBack", {0, 1, -half - 0.05f}, {2 * half, 2, 0.1f}),
        Box("SideFront", {0, 1, half + 0.05f}, {2 * half, 2, 0.1f}),
    };
    room.tester->BoxObjTypeBounds = {Box("LeftWall", {-half - 0.2f, 1.5f, 0}, {0.2f, 3, 2 * half}),
                                     Box("RightWall", {0, 1.5f, half + 0.2f}, {2 * half, 3, 0.2f})};

    const float origin = -(room.columns - 1) * kSpacing / 2;
    for (int i = 0; i < count; ++i) {
        Vector3 at(origin + (i % room.columns) * kSpacing, 0, origin + (i / room.columns) * kSpacing);
        BaseFunitureRayCast* piece = Piece(room, "Piece" + std::to_string(i), at);
        piece->Message.FunitureState = FunitureState::Active;
        piece->PutOnObj(room.floor);
        piece->SetPutObj(room.floor);
    }
    room.dragged = Piece(room, "Held", {0, 0, -half + 1});
    Engine::Step();  // the controller starts
    room.dragged->BeginDrag(Ray({0, 10, 0}, Vector3::down()));
    for (int i = 0; i < 13; ++i)
        Engine::Step();  // the model's glide-in ends
    return room;
}

// The finger moves between two spots beside standing pieces (`blocked`: onto them, so that the
// placement test searches for a nudge).
void DragFrame(benchmark::State& state, bool blocked) {
    const int count = static_cast<int>(state.range(0));
    Room room = BuildRoom(count);
    const float origin = -(room.columns - 1) * kSpacing / 2;
    const float offset = blocked ? 0.25f : kSpacing / 2;
    const Ray rays[] = {Ray({origin + offset, 10, origin}, Vector3::down()),
                        Ray({origin + kSpacing + offset, 10, origin}, Vector3::down())};
    size_t frame = 0;
    int landed = 0;
    for (auto _ : state) {
        room.dragged->OnDrag(rays[frame++ & 1]);
        landed += room.dragged->IsVirtualFuniture() ? 0 : 1;
    }
    state.counters["landed"] = benchmark::Counter(landed, benchmark::Counter::kAvgIterations);
    state.SetComplexityN(count);
    Engine::Reset();
}

void BM_DragFrame(benchmark::State& state) {
    DragFrame(state, false);
}

void BM_DragFrameNudged(benchmark::State& state) {
    DragFrame(state, true);
}

BENCHMARK(BM_DragFrame)
    ->Arg(30)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_DragFrameNudged)
    ->Arg(30)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
