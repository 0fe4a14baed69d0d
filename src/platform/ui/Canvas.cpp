/*
 * Tracks the enabled canvases, orders them for drawing and pointer input, and fits root canvases
 * to the screen or their camera. A nested canvas takes its render mode, camera and pixel size from
 * the topmost enabled canvas above it, found by walking up the parents on each call. One sort key
 * serves both draw order and IsAbove, so what is drawn last also counts as on top.
 * ForceUpdateCanvases sizes the canvases before it rebuilds layouts.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ComponentCast.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace th {

namespace {

struct Registry {
    std::vector<Canvas*> enabled;
    uint64_t serial = 0;
};

Registry& R() {
    static Registry r;
    // The static initialiser adds the reset hook once, on first use. A reset empties the list and
    // restarts the serials.
    static bool hooked = [] {
        Engine::AddResetHook([] {
            r.enabled.clear();
            r.serial = 0;
        });
        return true;
    }();
    (void)hooked;
    return r;
}

// Sort key: a greater key is drawn later and receives pointers first.
using SortKey = std::tuple<int, float, float, int, uint64_t>;

SortKey KeyOf(const Canvas* c) {
    // Overlay canvases lead with 1 and so sort above every camera or world canvas, whatever their
    // sorting order.
    if (c->effectiveRenderMode() == RenderMode::ScreenSpaceOverlay)
        return {1, 0.0f, 0.0f, c->sortingOrder, c->enableSerial()};
    const Camera* cam = c->eventCamera();
    // Without a camera the canvas sorts below those that have one with a finite depth.
    float camDepth = cam ? cam->depth : -Mathf::Infinity;
    // View depth is negated so that nearer canvases come later: depths 10 and 5 give -10 and -5,
    // and the one at 5 is drawn on top. The serial settles ties in favour of the canvas enabled
    // last.
    return {0, camDepth, -c->viewDepth(), c->sortingOrder, c->enableSerial()};
}

// Visits a parent's graphics before its children's. An inactive object or a disabled nested canvas
// cuts off its whole subtree, while a disabled graphic is skipped alone and its children are still
// visited.
void WalkGraphics(const Transform* t, bool isRoot, const std::function<void(Graphic*)>& visit) {
    GameObject* go = t->gameObject();
    if (!go->activeSelf()) return;
    if (!isRoot) {
        if (Canvas* nested = FindComponent<Canvas>(go); nested && !nested->enabled()) return;
    }
    for (const auto& c : go->components()) {
        if (auto* g = ComponentCast<Graphic>(c.get()); g && g->enabled()) visit(g);
    }
    for (Transform* child : t->children())
        WalkGraphics(child, false, visit);
}

}  // namespace

void Canvas::Awake() {
    RectTransform::Require(gameObject());
}

void Canvas::OnEnable() {
    Registry& r = R();
    // Enabling again takes a new serial, which moves the canvas to the top among equals.
    enableSerial_ = ++r.serial;
    r.enabled.push_back(this);
    UISystem::EnsureInstalled();
    if (isRootCanvas()) UpdateCanvasRect();
}

void Canvas::OnDisable() {
    auto& list = R().enabled;
    // The registry holds raw pointers, so a canvas has to leave it when it is disabled.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

const std::vector<Canvas*>& Canvas::allCanvases() {
    return R().enabled;
}

RectTransform* Canvas::rectTransform() const {
    return ComponentCast<RectTransform>(transform());
}

bool Canvas::isRootCanvas() const {
    // Starts at the parent, so the canvas's own enabled flag plays no part; disabled canvases
    // above it are ignored.
    for (const Transform* t = transform()->parent(); t; t = t->parent()) {
        for (const auto& comp : t->gameObject()->components())
            if (Canvas* c = ComponentCast<Canvas>(comp.get()); c && c->enabled()) return false;
    }
    return true;
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (const Transform* t = transform()->parent(); t; t = t->parent()) {
        // There is no early exit: each enabled canvas found higher up replaces the last, which
        // leaves the topmost.
        for (const auto& comp : t->gameObject()->components())
            if (Canvas* c = ComponentCast<Canvas>(comp.get()); c && c->enabled()) root = c;
    }
    return const_cast<Canvas*>(root);
}

RenderMode Canvas::effectiveRenderMode() const {
    const Canvas* root = rootCanvas();
    // Camera mode without a camera acts as overlay. Code that handles ScreenSpaceCamera relies on
    // this when it uses worldCamera without a null check.
    if (root->renderMode == RenderMode::ScreenSpaceCamera && !root->worldCamera)
        return RenderMode::ScreenSpaceOverlay;
    return root->renderMode;
}

Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    switch (effectiveRenderMode()) {
        case RenderMode::ScreenSpaceOverlay:
            return nullptr;
        case RenderMode::ScreenSpaceCamera:
            return root->worldCamera.get();
        case RenderMode::WorldSpace:
            return root->worldCamera ? root->worldCamera.get() : Camera::main();
    }
    return nullptr;
}

Vector2 Canvas::pixelSize() const {
    switch (effectiveRenderMode()) {
        case RenderMode::ScreenSpaceOverlay:
            return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
        case RenderMode::ScreenSpaceCamera: {
            Rect r = rootCanvas()->worldCamera->pixelRect();
            return {r.width, r.height};
        }
        case RenderMode::WorldSpace:
            break;
    }
    // A world-space canvas has no pixel area of its own, so the size of the root's rect stands in,
    // or zero without a rect.
    const RectTransform* rt = rootCanvas()->rectTransform();
    return rt ? rt->rect().size() : Vector2();
}

float Canvas::viewDepth() const {
    const Canvas* root = rootCanvas();
    switch (effectiveRenderMode()) {
        case RenderMode::ScreenSpaceOverlay:
            return 0.0f;
        case RenderMode::ScreenSpaceCamera:
            return root->planeDistance;
        case RenderMode::WorldSpace:
            break;
    }
    const Camera* cam = eventCamera();
    if (!cam) return 0.0f;
    const Transform* ct = cam->transform();
    // Measures along the camera's forward axis, not in a straight line: a camera at z = -10 facing
    // +z sees a canvas at z = 5, however far to the side, at depth 15.
    return Vector3::Dot(root->transform()->position() - ct->position(), ct->forward());
}

void Canvas::UpdateCanvasRect() {
    if (!isRootCanvas()) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    RenderMode mode = effectiveRenderMode();
    if (mode == RenderMode::WorldSpace) return;

    Vector2 px = pixelSize();
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled()) {
        scaleFactor = scaler->ComputeScaleFactor(px);
        referencePixelsPerUnit = scaler->referencePixelsPerUnit;
    }
    // A zero or negative factor would break the division below, so it counts as 1. At a factor of
    // 1.5, 1920 pixels become 1280 canvas units.
    float s = scaleFactor > 0.0f ? scaleFactor : 1.0f;
    Vector2 size = px / s;
    if (rt->anchorMin() != Vector2::zero() || rt->anchorMax() != Vector2::zero() ||
        rt->pivot() != Vector2(0.5f, 0.5f) || !(rt->sizeDelta().x == size.x && rt->sizeDelta().y == size.y)) {
        rt->SetLayout(Vector2::zero(), Vector2::zero(), {0.5f, 0.5f}, size, rt->anchoredPosition());
    }

    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    float worldScale = s;
    if (mode == RenderMode::ScreenSpaceOverlay) {
        position = {px.x * 0.5f, px.y * 0.5f, 0.0f};
    } else {
        const Camera* cam = worldCamera.get();
        const Transform* ct = cam->transform();
        position = ct->position() + ct->forward() * planeDistance;
        rotation = ct->rotation();
        // The height the camera sees at the plane distance. An orthographic size of 5 shows 10
        // world units, so a canvas 1000 units high gets a scale of 0.01 and fills the view
        // exactly.
        float worldHeight = cam->orthographic
                                ? 2.0f * cam->orthographicSize
                                : 2.0f * planeDistance * std::tan(cam->fieldOfView * Mathf::Deg2Rad * 0.5f);
        worldScale = size.y > 0.0f ? worldHeight / size.y : 1.0f;
    }
    // A root canvas may sit under a plain object (the panel manager's); its world scale is what counts.
    Vector3 scale(worldScale, worldScale, worldScale);
    if (const Transform* parent = rt->parent()) {
        // Divides out the parent's scale per axis: under a parent scaled by 2 the local scale is
        // halved. An axis scaled to 0 cannot be undone and takes the world scale as it is.
        Vector3 ps = parent->lossyScale();
        scale = {ps.x != 0.0f ? worldScale / ps.x : worldScale, ps.y != 0.0f ? worldScale / ps.y : worldScale,
                 ps.z != 0.0f ? worldScale / ps.z : worldScale};
    }
    if (!(rt->position() == position) || !(rt->rotation() == rotation))
        rt->SetPositionAndRotation(position, rotation);
    if (!(rt->localScale() == scale)) rt->SetLocalScale(scale);
}

void Canvas::ForEachGraphic(const std::function<void(Graphic*)>& visit) const {
    if (!isActiveAndEnabled()) return;
    WalkGraphics(transform(), true, visit);
}

void Canvas::CollectGraphics(std::vector<Graphic*>& out) const {
    ForEachGraphic([&](Graphic* g) { out.push_back(g); });
}

bool Canvas::IsAbove(const Canvas* a, const Canvas* b) {
    return KeyOf(a) > KeyOf(b);
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
    std::vector<Canvas*> roots;
    for (Canvas* c : R().enabled)
        if (c->isRootCanvas()) roots.push_back(c);
    // Ascending keys put the canvas to draw first at the front, the reverse of the order in which
    // pointers are offered.
    std::sort(roots.begin(), roots.end(),
              [](const Canvas* a, const Canvas* b) { return KeyOf(a) < KeyOf(b); });
    return roots;
}

void Canvas::ForceUpdateCanvases() {
    // Works on a copy, so the loop stays valid if the registry changes during the updates.
    std::vector<Canvas*> canvases = R().enabled;
    for (Canvas* c : canvases)
        c->UpdateCanvasRect();
    LayoutRebuilder::RebuildAll();
}

}  // namespace th
