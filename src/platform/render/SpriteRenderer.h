#pragma once

#include <memory>

#include "platform/math/Color.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace th {

// Draws a sprite as a flat quad in the object's XY plane, tinted by `color`, sized by the sprite's
// pixels per unit. Sprites are drawn with the transparent pass, lower sortingOrder first.
class SpriteRenderer : public Renderer {
public:
    SpriteRenderer();
    SpriteRenderer(const SpriteRenderer& other) = default;

    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;

    // The quad's corners in local space (bottom-left, top-left, top-right, bottom-right), pivot at 0.
    void LocalCorners(Vector3 out[4]) const;
    Bounds bounds() const override;

    // The material every sprite renderer starts with.
    static const std::shared_ptr<Material>& defaultMaterial();
};

}  // namespace th
