#include "game/render/DemoScene.h"

#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ModelLibrary.h"

namespace th::app {

namespace {

GameObject* Place(const char* model, Transform* parent, Vector3 position, float yaw = 0.0f) {
    GameObject* go = ModelLibrary::Instantiate(model, parent);
    if (!go) return nullptr;
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalEulerAngles({0, yaw, 0});
    return go;
}

}  // namespace

DemoScene DemoScene::Build() {
    DemoScene scene;
    scene.root = GameObject::Create("Demo Room");
    Transform* room = scene.root->transform();

    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    Camera* cam = camGo->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 8.3f;
    cam->nearClipPlane = 0.3f;
    cam->farClipPlane = 100.0f;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::FromBytes(0xF4, 0xE6, 0xD6);
    Quaternion look = Quaternion::Euler(30, 45, 0);
    Vector3 target(0.4f, 1.0f, 0.4f);
    camGo->transform()->SetPositionAndRotation(target - (look * Vector3::forward()) * 30.0f, look);
    scene.camera = cam;

    GameObject* sun = GameObject::Create("Key Light", room);
    Light* light = sun->AddComponent<Light>();
    light->color = Color::FromBytes(0xFF, 0xEE, 0xD8);
    light->intensity = 1.0f;
    sun->transform()->SetRotation(Quaternion::LookRotation(Vector3(0.55f, -0.75f, 0.4f).normalized()));

    Place("room", room, {0, 0, 0});
    Place("rug", room, {-0.5f, 0, -0.4f});
    scene.bed = Place("bed", room, {0.8f, 0, 1.86f});
    scene.table = Place("table", room, {-0.7f, 0, -0.5f});
    Place("chair", room, {-0.7f, 0, -1.3f}, 180.0f);
    Place("chair", room, {0.25f, 0, -0.45f}, 90.0f);
    Place("bookshelf", room, {2.79f, 0, -2.3f}, 90.0f);
    Place("lamp", room, {2.45f, 0, 2.45f});
    Place("plant", room, {-2.4f, 0, 2.5f});
    Place("mug", room, {-0.95f, 0.78f, -0.4f});
    return scene;
}

}  // namespace th::app
