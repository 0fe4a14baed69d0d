/*
 * Builds a sprite's quad in local space from its pixel rect, pivot and flip flags, and takes the
 * world bounds from that same quad.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/core/Transform.h"
#include "platform/render/RenderMath.h"

namespace th {

SpriteRenderer::SpriteRenderer() {
    SetSharedMaterial(defaultMaterial());
    contactShadow = false;
}

const std::shared_ptr<Material>& SpriteRenderer::defaultMaterial() {
    // Every call returns this one instance, built on the first call.
    static const std::shared_ptr<Material> m = [] {
        auto mat = std::make_shared<Material>("Sprites/Default");
        mat->SetName("Sprites-Default");
        return mat;
    }();
    return m;
}

void SpriteRenderer::LocalCorners(Vector3 out[4]) const {
    if (!sprite) {
        for (int i = 0; i < 4; ++i)
            out[i] = Vector3::zero();
        return;
    }
    Rect r = sprite->rect();
    float ppu = sprite->pixelsPerUnit();
    float w = r.width / ppu, h = r.height / ppu;
    // A 200 by 100 pixel sprite at 100 pixels per unit with pivot (0.5, 0) spans x -1 to 1 and y 0
    // to 1.
    float x0 = -sprite->pivot().x * w, y0 = -sprite->pivot().y * h;
    float x1 = x0 + w, y1 = y0 + h;
    // Flipping mirrors the quad about the pivot.
    if (flipX) {
        x0 = -x0;
        x1 = -x1;
    }
    if (flipY) {
        y0 = -y0;
        y1 = -y1;
    }
    out[0] = {x0, y0, 0};
    out[1] = {x0, y1, 0};
    out[2] = {x1, y1, 0};
    out[3] = {x1, y0, 0};
}

Bounds SpriteRenderer::bounds() const {
    Vector3 c[4];
    LocalCorners(c);
    Bounds local;
    // A flip can make corner 0 the larger one, so Min and Max sort each axis.
    local.SetMinMax(Vector3::Min(c[0], c[2]), Vector3::Max(c[0], c[2]));
    return RenderMath::TransformBounds(transform()->localToWorldMatrix(), local);
}

}  // namespace th
