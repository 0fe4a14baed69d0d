#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace th {

class Camera;
class Canvas;
class RectTransform;

// Something drawn in a canvas: a rectangle with a colour. The renderer reads the public state
// (rectTransform()->worldCorners(), effectiveColor(), the subclass's own fields) and draws enabled
// graphics of active objects in Canvas::CollectGraphics order; nothing here draws.
class Graphic : public Behaviour {
public:
    Color color = Color::white();
    // Whether pointers can hit this graphic (and so the objects above it in the hierarchy).
    bool raycastTarget = true;
    // A multiplier set by widgets rather than by content: a button's colour-tint transition, a
    // toggle's checkmark fade. The drawn colour is color * tint.
    Color tint = Color::white();

    RectTransform* rectTransform() const;
    // The nearest enabled canvas on this object or above it.
    Canvas* canvas() const;
    // Product of the enabled canvas groups above (see CanvasGroup).
    float groupAlpha() const;
    // color * tint, with the alpha further multiplied by the canvas groups: what the renderer draws.
    Color effectiveColor() const;
    float effectiveAlpha() const { return effectiveColor().a; }

    // Whether a pointer at this screen point hits the graphic: inside its rectangle (as seen by
    // `eventCamera`, null for overlay canvases) and not below a group that lets raycasts through.
    virtual bool Raycast(Vector2 screenPoint, const Camera* eventCamera) const;
    // Resizes the rectangle to the content's natural size, where the graphic has one.
    virtual void SetNativeSize() {}

protected:
    void Awake() override;
    bool receivesUpdates() const override { return false; }
};

}  // namespace th
