#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace th {

class ParticleSystem;
class Texture2D;

enum class ParticleSystemSortMode { None = 0, Distance = 1, OldestInFront = 2, YoungestInFront = 3 };

// Draws the particles of the ParticleSystem on its object as camera-facing quads, alpha blended with
// the transparent pass (its material decides the blending; the default blends like sprites).
// Each quad shows, in this order of preference: the material's main texture, `sprite`, the
// procedural sprite named by `spriteKey` ("star", "diamond", ... see ProceduralSprites), or a soft
// round dot.
//
// Systems under a UI canvas are drawn with that canvas: by its camera for camera and world-space
// canvases, over the screen for overlay canvases.
class ParticleSystemRenderer : public Renderer {
public:
    ParticleSystemRenderer();
    ParticleSystemRenderer(const ParticleSystemRenderer& other) = default;

    std::shared_ptr<Sprite> sprite;
    std::string spriteKey;
    ParticleSystemSortMode sortMode = ParticleSystemSortMode::None;

    ParticleSystem* system() const;
    // World box around the live particles (a point at the object without any).
    Bounds bounds() const override;

    // What each quad shows: a texture and the part of it to use (uv 0..1).
    struct Picture {
        std::shared_ptr<Texture2D> texture;
        Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    };
    Picture picture() const;

    struct Vertex {
        float x, y, z;
        float u, v;
        float r, g, b, a;
    };
    // Two triangles per live particle, in world space, spanned by the viewer's `right` and `up`
    // axes; `viewForward` orders them for the distance sort. Colours are the particles' current
    // colours times `tint`.
    void BuildBillboards(Vector3 right, Vector3 up, Vector3 viewForward, Color tint, Rect uv,
                         std::vector<Vertex>& out) const;

    static const std::shared_ptr<Material>& defaultMaterial();
    // White, opaque in the middle and fading out to the rim.
    static const std::shared_ptr<Texture2D>& softDotTexture();
};

}  // namespace th
