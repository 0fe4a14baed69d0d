/*
 * Derives an image's drawing rectangle, native size and preferred sizes from its sprite,
 * converting pixels to canvas units through pixelsPerUnit(). Without a sprite the preferred sizes
 * are zero and SetNativeSize changes nothing.
 */
#include "platform/ui/Image.h"

#include "platform/math/Mathf.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace th {

void Image::SetFillAmount(float amount) {
    fillAmount_ = Mathf::Clamp01(amount);
}

float Image::pixelsPerUnit() const {
    float spritePpu = sprite ? sprite->pixelsPerUnit() : 100.0f;
    const Canvas* c = canvas();
    float reference = c ? c->rootCanvas()->referencePixelsPerUnit : 100.0f;
    // Sprite density relative to the canvas: 200 over a reference of 100 gives 2, so 64 pixels
    // take 32 units.
    return reference > 0.0f ? spritePpu / reference : spritePpu / 100.0f;
}

bool Image::hasBorder() const {
    if (!sprite) return false;
    Vector4 b = sprite->border();
    return b.sqrMagnitude() > 0.0f;
}

Rect Image::drawingRect() const {
    const RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect();
    if (!preserveAspect || !sprite || (type != Type::Simple && type != Type::Filled)) return r;
    Rect s = sprite->rect();
    if (s.width <= 0.0f || s.height <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return r;
    float spriteRatio = s.width / s.height;
    float rectRatio = r.width / r.height;
    Vector2 pivot = rt->pivot();
    // The longer side of the fit is kept and the other shrinks, with the pivot sharing out the
    // freed room: a 2:1 sprite in a 100 by 100 rectangle gets height 50, and pivot.y 0.5 raises y
    // by 25.
    if (spriteRatio > rectRatio) {
        float oldHeight = r.height;
        r.height = r.width / spriteRatio;
        r.y += (oldHeight - r.height) * pivot.y;
    } else {
        float oldWidth = r.width;
        r.width = r.height * spriteRatio;
        r.x += (oldWidth - r.width) * pivot.x;
    }
    return r;
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite || !rt) return;
    float ppu = pixelsPerUnit();
    if (ppu <= 0.0f) return;
    Rect s = sprite->rect();
    // Bringing the anchors together makes sizeDelta the size itself, not an addition to the
    // anchors' span.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({s.width / ppu, s.height / ppu});
}

float Image::preferredWidth() const {
    if (!sprite) return 0.0f;
    float ppu = pixelsPerUnit();
    if (ppu <= 0.0f) return 0.0f;
    // Sliced and tiled images ask only for their two side borders, leaving out the middle.
    if (type == Type::Sliced || type == Type::Tiled) return (sprite->border().x + sprite->border().z) / ppu;
    return sprite->rect().width / ppu;
}

float Image::preferredHeight() const {
    if (!sprite) return 0.0f;
    float ppu = pixelsPerUnit();
    if (ppu <= 0.0f) return 0.0f;
    if (type == Type::Sliced || type == Type::Tiled) return (sprite->border().y + sprite->border().w) / ppu;
    return sprite->rect().height / ppu;
}

}  // namespace th
