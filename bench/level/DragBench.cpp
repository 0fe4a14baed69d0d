// One drag frame of a piece over a furnished room: the drag ray's landing on the floor, the placement
// test against every standing piece and the room's fixed colliders, and the neighbour snap; and one
// whole level frame with the piece held by a finger (input, the level controller's camera ray, the
// drag and the placement test, and everything else a frame runs).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "config/DragConfig.h"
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
#include "platform/input/InputInjector.h"
#include "platform/log/Debug.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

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
// more piece held by the finger (or, with a camera looking straight down at the room, waiting for one).
Room BuildRoom(int count, bool withCamera = false) {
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
    if (withCamera) {
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->transform()->SetPositionAndRotation({0, 40, 0}, Quaternion::Euler(90, 0, 0));
        Camera* camera = cameraObject->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = half / 0.5625f;  // the whole room across the portrait screen
        room.level->MainCamera = camera;
        auto config = std::make_shared<DragConfig>();
        config->MoveRayOffset = Vector3::zero();  // the drag ray straight under the finger
        room.level->_dragConfig = config;
    }
    // The controller starts (an empty level save) before the room is furnished, so the pieces stand
    // where they are put here.
    Engine::Step();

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
    if (withCamera) return room;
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

// The held piece pressed by a finger; the finger then moves between two spots beside the middle pieces,
// one move a frame.
void LevelFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Room room = BuildRoom(count, true);
    Camera* camera = room.level->MainCamera.get();

    auto screen = [camera](Vector3 world) {
        Vector3 p = camera->WorldToScreenPoint(world);
        return Vector2(p.x, p.y);
    };
    InputInjector::TouchDown(0, screen(room.dragged->transform()->position() + Vector3(0, kSize / 2, 0)));
    for (int i = 0; i < 14; ++i)
        Engine::Step();  // pressed, and the glide-in is over
    const float origin = -(room.columns - 1) * kSpacing / 2;
    const float middle = origin + (room.columns / 2) * kSpacing;
    const Vector2 spots[] = {screen({middle + kSpacing / 2, 0, middle}),
                             screen({middle + 1.5f * kSpacing, 0, middle})};
    size_t frame = 0;
    int landed = 0;
    for (auto _ : state) {
        InputInjector::TouchMove(0, spots[frame++ & 1]);
        Engine::Step();
        landed += room.dragged->IsVirtualFuniture() ? 0 : 1;
    }
    state.counters["landed"] = benchmark::Counter(landed, benchmark::Counter::kAvgIterations);
    state.counters["held"] = room.level->CurrentRaycastobj.get() == room.dragged ? 1 : 0;
    state.SetComplexityN(count);
    InputInjector::Reset();
    Engine::Reset();
}

void BM_LevelFrame(benchmark::State& state) {
    LevelFrame(state);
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
BENCHMARK(BM_LevelFrame)
    ->Arg(30)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
