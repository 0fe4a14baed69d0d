/*
 * Turns the particles of the system on the same object into camera-facing quads, and supplies
 * their texture and bounds. BuildBillboards reads the live particle list, moves it to world space,
 * sorts it by index and appends two triangles per visible particle. Size, colour and space
 * conversion come from the ParticleSystem, so bounds and drawn quads follow the same rules. The
 * default material and the dot texture are built on first use and shared by all renderers.
 */
#include "platform/render/ParticleSystemRenderer.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ProceduralSprites.h"
#include "platform/render/Texture2D.h"

namespace th {

namespace {

// Pixel size procedural particle sprites are drawn at: crisp at the sizes particles reach on screen.
constexpr int kSpritePixels = 64;

}  // namespace

ParticleSystemRenderer::ParticleSystemRenderer() {
    SetSharedMaterial(defaultMaterial());
    contactShadow = false;
}

// Hands out the same instance on each call. A change made to it, such as setting a main texture,
// reaches every renderer still using the default.
const std::shared_ptr<Material>& ParticleSystemRenderer::defaultMaterial() {
    static const std::shared_ptr<Material> m = [] {
        auto mat = std::make_shared<Material>("Sprites/Default");
        mat->SetName("Default-Particle");
        return mat;
    }();
    return m;
}

const std::shared_ptr<Texture2D>& ParticleSystemRenderer::softDotTexture() {
    static const std::shared_ptr<Texture2D> tex = [] {
        const int size = 64;
        auto t = std::make_shared<Texture2D>(size, size);
        t->SetName("Default-ParticleDot");
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // Samples at pixel centres, so x = 0 maps to -0.984 and x = 63 to +0.984, which
                // keeps the dot symmetric.
                float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
                float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
                // Distance from the centre: alpha is 1 up to 0.4, about one half at 0.7 and 0 from
                // 1 on, so the corners of the texture stay clear.
                float r = std::sqrt(u * u + v * v);
                // Solid core, smooth fall-off over the outer half.
                float a = 1.0f - Mathf::SmoothStep(0.0f, 1.0f, (r - 0.4f) / 0.6f);
                t->SetPixel(x, y, {1.0f, 1.0f, 1.0f, r >= 1.0f ? 0.0f : a});
            }
        }
        t->Apply();
        return t;
    }();
    return tex;
}

ParticleSystem* ParticleSystemRenderer::system() const {
    return GetComponent<ParticleSystem>();
}

Bounds ParticleSystemRenderer::bounds() const {
    ParticleSystem* ps = system();
    Vector3 origin = transform()->position();
    // Without particles the infinite start values below would survive, so an empty box at the
    // emitter is returned instead.
    if (!ps || ps->particles().empty()) return Bounds(origin, Vector3::zero());
    Matrix4x4 toWorld = ps->simulationToWorldMatrix();
    float scale = ps->sizeScale();
    Vector3 mn(Mathf::Infinity, Mathf::Infinity, Mathf::Infinity), mx = -mn;
    for (const Particle& p : ps->particles()) {
        Vector3 w = toWorld.MultiplyPoint3x4(p.position);
        // Half the drawn size; the absolute value keeps a negative size from turning the box
        // inside out. A size of 2 reaches 1.414 along every axis, since the quad may face any
        // direction.
        float h = std::fabs(ps->CurrentSize(p)) * scale * 0.5f;
        // A turned quad reaches out to its corner.
        Vector3 reach(h * 1.4142136f, h * 1.4142136f, h * 1.4142136f);
        mn = Vector3::Min(mn, w - reach);
        mx = Vector3::Max(mx, w + reach);
    }
    Bounds b;
    b.SetMinMax(mn, mx);
    return b;
}

// The first source that yields a texture wins: the material's, then the sprite, then the one named
// by spriteKey, and last the soft dot. A sprite brings its own uv rectangle, as it may cover only
// part of its texture.
ParticleSystemRenderer::Picture ParticleSystemRenderer::picture() const {
    const std::shared_ptr<Material>& m = sharedMaterial();
    if (m && m->mainTexture) return {m->mainTexture, {0.0f, 0.0f, 1.0f, 1.0f}};
    std::shared_ptr<Sprite> s = sprite;
    if (!s && !spriteKey.empty()) s = ProceduralSprites::Get(spriteKey, kSpritePixels);
    if (s && s->texture()) return {s->texture(), s->uvRect()};
    return {softDotTexture(), {0.0f, 0.0f, 1.0f, 1.0f}};
}

// Appends to `out` without clearing it, so vertices already there are kept.
void ParticleSystemRenderer::BuildBillboards(Vector3 right, Vector3 up, Vector3 viewForward, Color tint,
                                             Rect uv, std::vector<Vertex>& out) const {
    ParticleSystem* ps = system();
    if (!ps) return;
    const std::vector<Particle>& list = ps->particles();
    Matrix4x4 toWorld = ps->simulationToWorldMatrix();
    float scale = ps->sizeScale();

    // Indices are sorted instead of particles, because the list is read-only and `world` must keep
    // matching it by position.
    std::vector<size_t> order(list.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::vector<Vector3> world(list.size());
    for (size_t i = 0; i < list.size(); ++i)
        world[i] = toWorld.MultiplyPoint3x4(list[i].position);
    switch (sortMode) {
        case ParticleSystemSortMode::None:
            break;
        case ParticleSystemSortMode::Distance:  // farthest first
            // The dot product with the view direction orders by depth without needing the camera
            // position, which would shift all values equally. The stable sort keeps ties in list
            // order, so equal particles do not swap between frames.
            std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
                return Vector3::Dot(world[a], viewForward) > Vector3::Dot(world[b], viewForward);
            });
            break;
        case ParticleSystemSortMode::OldestInFront:  // youngest drawn first
            std::stable_sort(order.begin(), order.end(),
                             [&](size_t a, size_t b) { return list[a].age() < list[b].age(); });
            break;
        case ParticleSystemSortMode::YoungestInFront:
            std::stable_sort(order.begin(), order.end(),
                             [&](size_t a, size_t b) { return list[a].age() > list[b].age(); });
            break;
    }

    // The four tables share one corner order: lower left, upper left, upper right, lower right.
    // They must be changed together, or the picture is twisted on the quad.
    const float us[4] = {uv.xMin(), uv.xMin(), uv.xMax(), uv.xMax()};
    const float vs[4] = {uv.yMin(), uv.yMax(), uv.yMax(), uv.yMin()};
    const float cx[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
    const float cy[4] = {-0.5f, 0.5f, 0.5f, -0.5f};
    out.reserve(out.size() + list.size() * 6);
    for (size_t i : order) {
        const Particle& p = list[i];
        // SetParticles can bring in particles without any life left, and they stay in the list
        // until the next simulation step.
        if (p.remainingLifetime <= 0.0f) continue;
        float size = ps->CurrentSize(p) * scale;
        if (size == 0.0f) continue;
        Color c = ps->CurrentColor(p) * tint;
        // Clockwise on screen for a positive rotation.
        float rad = -p.rotation * Mathf::Deg2Rad;
        float cs = std::cos(rad), sn = std::sin(rad);
        Vector3 corners[4];
        for (int k = 0; k < 4; ++k) {
            // For a rotation of 90, cs is 0 and sn is -1, so the upper left corner (-0.5, 0.5)
            // moves to (0.5, 0.5), the upper right.
            float x = cx[k] * cs - cy[k] * sn, y = cx[k] * sn + cy[k] * cs;
            corners[k] = world[i] + right * (x * size) + up * (y * size);
        }
        // Splits the quad along the diagonal from corner 0 to corner 2, giving the six vertices
        // reserved per particle.
        for (int k : {0, 1, 2, 0, 2, 3})
            out.push_back({corners[k].x, corners[k].y, corners[k].z, us[k], vs[k], c.r, c.g, c.b, c.a});
    }
}

}  // namespace th
