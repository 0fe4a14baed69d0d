/*
 * Renders one object into a small square sprite and keeps the result for later calls. Of borrows
 * the object for the drawing: it is switched on, moved to a layer of its own, and photographed by
 * a temporary camera. The pixels are then copied into a texture, and the layers and active state
 * are put back.
 */
#include "ui/CardPicture.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"

namespace th {

namespace {

// The layer nothing else uses while a picture is drawn.
constexpr int kPictureLayer = 31;

// One object's own layer, recorded before the move so that children on differing layers each get
// their own back.
struct Held {
    GameObject* go;
    int layer;
};

// Every object of the tree on the picture layer, their layers kept to put back.
void MoveToPictureLayer(GameObject* go, std::vector<Held>& held) {
    held.push_back({go, go->layer()});
    go->SetLayer(kPictureLayer);
    for (Transform* child : go->transform()->children())
        MoveToPictureLayer(child->gameObject(), held);
}

// The kept pictures, keyed by the address of the object's handle. The value holds the handle too,
// so that address cannot pass to another handle while the entry stands.
std::map<const ObjectHandle*, std::pair<std::shared_ptr<ObjectHandle>, std::shared_ptr<Sprite>>>& Drawn() {
    static std::map<const ObjectHandle*, std::pair<std::shared_ptr<ObjectHandle>, std::shared_ptr<Sprite>>>
        drawn;
    return drawn;
}

}  // namespace

std::shared_ptr<Sprite> CardPicture::Of(GameObject* variant) {
    if (!variant || !Graphics::device()) return nullptr;
    auto& drawn = Drawn();
    // Pictures of destroyed objects are dropped on each call, before the lookup.
    std::erase_if(drawn, [](const auto& entry) { return !entry.second.first->object; });
    if (auto found = drawn.find(variant->handle().get()); found != drawn.end()) return found->second.second;

    // Shown for the picture, whatever it shows in the room now.
    const bool wasActive = variant->activeSelf();
    variant->SetActive(true);
    std::vector<Renderer*> renderers = variant->GetComponentsInChildren<Renderer>(false);
    // Nothing but the active state has changed yet, so that is all there is to undo. The null is
    // not kept, and a later call looks for renderers again.
    if (renderers.empty()) {
        variant->SetActive(wasActive);
        return nullptr;
    }
    // The box starts from a real renderer's bounds, because an empty one would pull the origin
    // into the picture.
    Bounds box = renderers.front()->bounds();
    for (Renderer* r : renderers)
        box.Encapsulate(r->bounds());
    std::vector<Held> held;
    MoveToPictureLayer(variant, held);

    GameObject* eye = GameObject::Create("CardPictureCamera");
    Camera* camera = eye->AddComponent<Camera>();
    camera->orthographic = true;
    // The length of the extents is the radius of a sphere round the box, so the size suits any
    // viewing angle. Extents of (1, 2, 2) give 3, and 3.15 with the margin.
    camera->orthographicSize = std::max(box.extents.magnitude() * 1.05f, 0.1f);
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = {1.0f, 1.0f, 1.0f, 0.0f};
    camera->cullingMask = 1u << kPictureLayer;
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 100.0f;
    // The room camera's corner view: 30 degrees down, 45 around.
    eye->transform()->SetRotation(Quaternion::Euler({30.0f, 45.0f, 0.0f}));
    // Thirty units back from the centre lies between the clip planes; with an orthographic camera
    // the distance does not change the picture's size.
    eye->transform()->SetPosition(box.center - eye->transform()->forward() * 30.0f);
    camera->targetTexture = std::make_shared<RenderTexture>(kSize, kSize);
    camera->Render();

    auto texture = std::make_shared<Texture2D>(kSize, kSize);
    // ReadPixels takes its pixels from the active render texture, so the camera's target is made
    // active for the copy and the previous one is put back.
    RenderTexture* previous = RenderTexture::active();
    RenderTexture::SetActive(camera->targetTexture.get());
    texture->ReadPixels({0.0f, 0.0f, static_cast<float>(kSize), static_cast<float>(kSize)}, 0, 0);
    texture->Apply();
    RenderTexture::SetActive(previous);

    // The camera goes at once, so it is not left to draw in a later frame.
    Object::DestroyImmediate(eye);
    for (const Held& h : held)
        h.go->SetLayer(h.layer);
    variant->SetActive(wasActive);

    auto sprite = Sprite::Create(texture, {0.0f, 0.0f, static_cast<float>(kSize), static_cast<float>(kSize)});
    drawn[variant->handle().get()] = {variant->handle(), sprite};
    return sprite;
}

}  // namespace th
