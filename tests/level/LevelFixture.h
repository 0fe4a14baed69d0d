#pragma once

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "config/TempDataFolder.h"
#include "flow/ActionGameEvent.h"
#include "flow/GameManager.h"
#include "level/drag/BaseFunitureRayCast.h"
#include "level/drag/CurrentLevelColliderManager.h"
#include "level/drag/PendantRaycast.h"
#include "level/furniture/BaseFurniture.h"
#include "level/furniture/BaseFurnitureAnnimation.h"
#include "level/furniture/BaseFurnitureRules.h"
#include "level/furniture/MsgFuniturePut.h"
#include "level/furniture/ObjType.h"
#include "level/play/CurrentLevelManager.h"
#include "level/play/CurrentLevelSaver.h"
#include "level/play/ILevelStatus.h"
#include "level/play/LevelServices.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Transform.h"
#include "platform/log/LogCapture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "support/EngineFixture.h"

namespace th::test {

// Counts the finished actions of the current level step.
class CountingStep : public ILevelStatus {
public:
    explicit CountingStep(int* count) : count_(count) {}
    void FinishStep() override { ++*count_; }
    LevelStep GetStep() const override { return LevelStep::AddtoNewDragfurniture; }
    void Enter() override {}
    void Exit() override {}

private:
    int* count_;
};

// What every level test has: a fresh data folder (level saves land there), the game manager with its
// bus (FuniturePut is recorded), the sounds the level plays, the log, and drag helpers.
class LevelTestBase : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        folder.emplace();
        GameObject* gm = GameObject::Create("GameManager");
        auto* manager = gm->AddComponent<GameManager>();
        manager->test = true;  // a test world: the game's start-up sequence stays off
        manager->CreateEventBus().StartListening(
            GameEvent::FuniturePut, ActionGameEvent(this, "put", [this](const std::any& payload) {
                puts.push_back(std::any_cast<MsgFuniturePut>(payload));
            }));
        LevelServices::SetSoundPlayer([this](LevelServices::Sound s) { sounds.push_back(s); });
    }

    // A drag ray straight down onto the point.
    static Ray Down(Vector3 at) { return Ray(at + Vector3(0, 10, 0), Vector3::down()); }
    // A ray into empty sky.
    static Ray Sky() { return Ray(Vector3(0, 10, 0), Vector3::up()); }

    // Press, and wait until the model's glide-in is over.
    void Press(BaseFunitureRayCast* piece, const Ray& ray) {
        piece->BeginDrag(ray);
        Frames(13);
    }

    std::vector<std::string> Warnings() const { return logs.messages(LogLevel::Warning); }

    void TearDown() override {
        EngineFixture::TearDown();  // the level is saved as its objects go
        folder.reset();
    }

    std::optional<TempDataFolder> folder;
    std::vector<MsgFuniturePut> puts;
    std::vector<LevelServices::Sound> sounds;
    LogCapture logs;
};

// A level built in code: the level controller with its saver and placement tester, and helpers for
// surfaces, side planes, fixed colliders and pieces. Pieces stand on their pivot: the collider's bottom
// is at the piece's position.
class LevelFixture : public LevelTestBase {
protected:
    void SetUp() override {
        LevelTestBase::SetUp();
        GameObject* levelObject = GameObject::Create("Level");
        level = levelObject->AddComponent<CurrentLevelManager>();
        saver = levelObject->AddComponent<CurrentLevelSaver>();
        tester = levelObject->AddComponent<CurrentLevelColliderManager>();
        level->Saver = saver;
        level->Collider = tester;
        tester->_Saver = saver;
        tester->Init();
        Frames(1);     // the controller starts and makes the shared ray holder
        logs.Clear();  // its start (a fresh level save) is not what the tests look at
    }

    // A box surface on the layer "Room", listed in the level's surfaces.
    ObjType* Surface(const std::string& name, Type kind, Vector3 center, Vector3 size,
                     Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->SetLayer(LayerMask::NameToLayer("Room"));
        go->transform()->SetPosition(center);
        auto* box = go->AddComponent<BoxCollider>();
        box->size = size;
        auto* surface = go->AddComponent<ObjType>();
        surface->Type = kind;
        surface->collider = box;
        surface->_colliderManager = tester;
        surface->ObjTypeId = static_cast<int32_t>(saver->LevelObjTypes.size());
        saver->LevelObjTypes.emplace_back(surface);
        Physics::SyncTransforms();
        return surface;
    }

    // A collider on the default layer (no ray of the level sees it).
    BoxCollider* Block(const std::string& name, Vector3 center, Vector3 size, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetPosition(center);
        auto* box = go->AddComponent<BoxCollider>();
        box->size = size;
        Physics::SyncTransforms();
        return box;
    }

    // A fixed collider pieces may not enter.
    BoxCollider* Fixed(const std::string& name, Vector3 center, Vector3 size, Transform* parent = nullptr) {
        BoxCollider* box = Block(name, center, size, parent);
        tester->BoxObjTypeBounds.emplace_back(box);
        return box;
    }

    // Four side planes around a box surface's top, `height` high, standing just outside its edges:
    // -x, +x, -z, +z in that order.
    void SidePlanes(ObjType* surface, float height = 1.0f, float thickness = 0.1f) {
        Bounds top = surface->collider->bounds();
        float y = top.max().y + height / 2;
        Vector3 c = top.center, e = top.extents;
        const float t = thickness;
        struct Plane {
            Vector3 center, size;
        };
        const Plane planes[] = {
            {{c.x - e.x - t / 2, y, c.z}, {t, height, 2 * e.z}},
            {{c.x + e.x + t / 2, y, c.z}, {t, height, 2 * e.z}},
            {{c.x, y, c.z - e.z - t / 2}, {2 * e.x, height, t}},
            {{c.x, y, c.z + e.z + t / 2}, {2 * e.x, height, t}},
        };
        int i = 0;
        for (const Plane& p : planes) {
            surface->AttractionplanesColloder.emplace_back(
                Block(surface->name() + "Side" + std::to_string(i++), p.center, p.size));
        }
    }

    // A piece with its drag component T, its root F, rules R, animation A (with a "Model" child) and a
    // box collider on the layer "Funiture", listed in the level's draggable pieces.
    template <class T = BaseFunitureRayCast, class F = BaseFurniture, class R = BaseFurnitureRules,
              class A = BaseFurnitureAnnimation>
    T* Piece(const std::string& name, Vector3 size, Vector3 position, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->SetLayer(LayerMask::NameToLayer("Funiture"));
        go->transform()->SetPosition(position);
        GameObject* model = GameObject::Create("Model", go->transform());
        model->transform()->SetLocalPosition(Vector3(0, size.y / 2, 0));
        auto* box = go->AddComponent<BoxCollider>();
        box->size = size;
        box->center = Vector3(0, size.y / 2, 0);
        auto* furniture = go->AddComponent<F>();
        auto* rules = go->AddComponent<R>();
        auto* animation = go->AddComponent<A>();
        animation->Model = model->transform();
        animation->_furniture = furniture;
        animation->localPositon = model->transform()->localPosition();
        T* drag = go->AddComponent<T>();
        drag->Boxcollider = box;
        drag->Furniture = furniture;
        drag->_furnitureAnnimation = animation;
        drag->_colliderManager = tester;
        rules->_furniture = furniture;
        furniture->RayCast = drag;
        furniture->Rules = rules;
        furniture->Annimation = animation;
        furniture->Id = static_cast<int32_t>(saver->DragFuniture.size());
        drag->Message.Id = furniture->Id;
        saver->DragFuniture.emplace_back(drag);
        Physics::SyncTransforms();
        return drag;
    }

    // The piece stands on the surface as a restored piece would.
    static void Stand(BaseFunitureRayCast* piece, ObjType* surface) {
        piece->Message.FunitureState = FunitureState::Active;
        piece->PutOnObj(surface);
        piece->SetPutObj(surface);
        Physics::SyncTransforms();
    }

    // A top surface other pieces can stand on, as a child "DragFunitureObjtype" of the piece.
    ObjType* OwnTop(BaseFunitureRayCast* piece, Vector3 size) {
        Vector3 top = piece->transform()->position() + Vector3(0, size.y, 0);
        ObjType* surface = Surface("DragFunitureObjtype", Type::拖动物体, top - Vector3(0, 0.025f, 0),
                                   Vector3(size.x, 0.05f, size.z), piece->transform());
        piece->FunitureType = surface;
        return surface;
    }

    CurrentLevelManager* level = nullptr;
    CurrentLevelSaver* saver = nullptr;
    CurrentLevelColliderManager* tester = nullptr;
};

}  // namespace th::test
