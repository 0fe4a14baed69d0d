#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ptr.h"
#include "platform/math/Vector2.h"
#include "platform/render/Camera.h"

namespace th {

class Graphic;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

// The root of a UI tree. A root canvas drives its own rectangle:
// - ScreenSpaceOverlay: the screen in pixels; world x, y are screen pixels (the root sits at the screen
//   centre, scaled by scaleFactor), drawn over every camera.
// - ScreenSpaceCamera: planeDistance in front of worldCamera, facing it and sized to fill its view
//   (without a camera it behaves as an overlay canvas).
// - WorldSpace: a rectangle placed in the scene like any object; events use worldCamera or else the
//   main camera.
// In screen-space modes the rectangle is the pixel size divided by scaleFactor, which a CanvasScaler on
// the same object sets. A canvas below another canvas is a nested canvas: it belongs to its root
// canvas's drawing and sorting, and disabling it hides everything below it.
//
// The rectangle is refreshed by ForceUpdateCanvases, which the UI frame hooks run at EarlyUpdate
// (before the event system) and at AfterLateUpdate (before drawing); it also rebuilds the layouts.
class Canvas : public Behaviour {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ptr<Camera> worldCamera;
    float planeDistance = 100.0f;
    int sortingOrder = 0;
    // Screen pixels per canvas unit in the screen-space modes (set by a CanvasScaler when present).
    float scaleFactor = 1.0f;
    // Sprite pixels that make one canvas unit at pixelsPerUnit 1 (set by a CanvasScaler when present).
    float referencePixelsPerUnit = 100.0f;

    RectTransform* rectTransform() const;
    bool isRootCanvas() const;
    // The outermost enabled canvas above (this one when it is a root).
    Canvas* rootCanvas() const;
    // The mode in effect: a camera canvas without a camera works as an overlay.
    RenderMode effectiveRenderMode() const;
    // The camera that sees the canvas: none for overlay canvases, worldCamera for camera canvases,
    // worldCamera or the main camera for world-space canvases.
    Camera* eventCamera() const;
    // Pixel size of the area a screen-space canvas covers (screen or camera viewport).
    Vector2 pixelSize() const;
    // How far in front of its camera the canvas lies: 0 for overlays, planeDistance for camera
    // canvases, the root's depth in the camera's view for world-space canvases.
    float viewDepth() const;
    // Order of enabling; later canvases draw over earlier ones that otherwise sort the same.
    uint64_t enableSerial() const { return enableSerial_; }

    // Applies scaler, size and pose to a root canvas's rectangle now.
    void UpdateCanvasRect();
    // Enabled graphics of this canvas's tree in drawing order (parents before children, siblings
    // in order), skipping inactive objects and disabled nested canvases.
    void CollectGraphics(std::vector<Graphic*>& out) const;
    void ForEachGraphic(const std::function<void(Graphic*)>& visit) const;

    // Whether root canvas `a` is drawn over (and receives pointers before) root canvas `b`: overlay
    // canvases are above camera and world canvases; among the others a camera with a higher depth
    // wins, then the nearer canvas, then the higher sortingOrder; overlays compare by sortingOrder;
    // the canvas enabled later wins a tie.
    static bool IsAbove(const Canvas* a, const Canvas* b);
    // Enabled canvases (nested ones included), in enabling order.
    static const std::vector<Canvas*>& allCanvases();
    // Active root canvases from the bottom (drawn first) to the top.
    static std::vector<Canvas*> RootCanvasesInDrawOrder();
    // Refreshes every root canvas's rectangle, then rebuilds every layout.
    static void ForceUpdateCanvases();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    bool receivesUpdates() const override { return false; }

private:
    uint64_t enableSerial_ = 0;
};

}  // namespace th
