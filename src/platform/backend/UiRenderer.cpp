/*
 * Turns canvases into textured, coloured triangles and hands them to the GLES renderer.
 * DrawForCamera and DrawOverlays choose the canvases and the projection; DrawCanvas then collects
 * a canvas's graphics, lets AppendGraphic add each one to a list of batches, flushes the fonts and
 * draws the batches in order. Images and texts compute their corners in the graphic's local
 * rectangle, and Emitter moves them to world space as it writes them. Draw order is list order
 * throughout, so batches may be joined only when they are neighbours.
 */
#include "platform/backend/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/backend/FontLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"

namespace th {

namespace {

using QuadVertex = GlesRenderer::QuadVertex;

// Appends to the last batch when it uses the same texture.
std::vector<QuadVertex>& BatchFor(std::vector<UiRenderer::Batch>& out, const Texture2D* texture) {
    // Only the last batch is compared, which keeps the painting order. Graphics with textures A,
    // B, A give three batches; adding the second A to the first batch would draw it beneath B. The
    // returned reference is valid only until the next batch is pushed, so an Emitter must not be
    // used after another BatchFor call.
    if (out.empty() || out.back().texture != texture) out.push_back({texture, {}});
    return out.back().vertices;
}

// Writes vertices for one graphic, or one glyph, into a batch. It holds references to the matrix
// and the vertex list, so both have to outlive it.
struct Emitter {
    const Matrix4x4& toWorld;
    Color color;
    std::vector<QuadVertex>& verts;

    // The transform is applied here on the CPU, so graphics with different transforms can share a
    // batch and the draw call needs only the view matrix.
    void Vertex(Vector2 p, Vector2 uv) {
        Vector3 w = toWorld.MultiplyPoint3x4({p.x, p.y, 0});
        verts.push_back({w.x, w.y, w.z, uv.x, uv.y, color.r, color.g, color.b, color.a});
    }
    void Triangle(Vector2 a, Vector2 ua, Vector2 b, Vector2 ub, Vector2 c, Vector2 uc) {
        Vertex(a, ua);
        Vertex(b, ub);
        Vertex(c, uc);
    }
    // An axis-aligned quad from p0 to p1 with uvs from t0 to t1.
    void Quad(Vector2 p0, Vector2 p1, Vector2 t0, Vector2 t1) {
        // Empty or inverted rectangles add nothing. Callers lean on this for collapsed slices and
        // zero-sized glyphs.
        if (p1.x <= p0.x || p1.y <= p0.y) return;
        // Both triangles run clockwise in local space, whereas RadialFan's run counter-clockwise,
        // so the drawing cannot rely on face culling.
        Triangle(p0, t0, {p0.x, p1.y}, {t0.x, t1.y}, p1, t1);
        Triangle(p0, t0, p1, t1, {p1.x, p0.y}, {t1.x, t0.y});
    }
};

// Where a ray from `c` at `angle` (radians) leaves the rectangle.
Vector2 RayToRectEdge(const Rect& r, Vector2 c, float angle) {
    Vector2 d(std::cos(angle), std::sin(angle));
    float t = 1e30f;
    // The threshold matters when `c` lies on a side. At 90 degrees the float cosine is about -4e-8
    // rather than 0; counting that as leftward from a point on the left side would give t = 0 and
    // collapse the fan onto its centre.
    if (d.x > 1e-6f) t = std::min(t, (r.xMax() - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (r.xMin() - c.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (r.yMax() - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (r.yMin() - c.y) / d.y);
    return c + d * std::max(0.0f, t);
}

// Radial fill: a fan around `centre` (normalized in the rectangle) from `start` degrees sweeping
// `sweep` degrees (negative = clockwise), split at the rectangle's corners so the edges stay straight.
void RadialFan(Emitter& e, const Rect& r, const Rect& uv, Vector2 centreN, float start, float sweep) {
    if (std::fabs(sweep) < 1e-4f) return;
    Vector2 c(r.x + centreN.x * r.width, r.y + centreN.y * r.height);
    // Maps a position in the rectangle to the same relative position in the sprite, so a partial
    // fan uncovers the picture without distorting it.
    auto toUv = [&](Vector2 p) {
        return Vector2(uv.x + (p.x - r.x) / r.width * uv.width, uv.y + (p.y - r.y) / r.height * uv.height);
    };
    std::vector<float> angles = {start, start + sweep};
    Vector2 corners[4] = {
        {r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}};
    float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
    for (Vector2 k : corners) {
        Vector2 d = k - c;
        // When the centre is itself a corner, as with Radial90, that corner has no direction and
        // is left out.
        if (d.sqrMagnitude() < 1e-10f) continue;
        float a = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
        // atan2 yields -180 to 180, but a sweep can run from -360 (start 0, clockwise) up to 630
        // (start 270, counter-clockwise), so each corner is tried at several full turns. The
        // strict comparisons keep a corner lying exactly on an end from being added twice.
        for (float turn : {-720.0f, -360.0f, 0.0f, 360.0f, 720.0f})
            if (a + turn > lo && a + turn < hi) angles.push_back(a + turn);
    }
    // Sorting makes the fan run upwards in angle whatever the sign of the sweep.
    std::sort(angles.begin(), angles.end());
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        // Split long spans so a fan over a side never bends around the centre.
        float a0 = angles[i], a1 = angles[i + 1];
        // Example: in a rectangle twice as wide as high, seen from its middle, the top corners lie
        // near 26.6 and 153.4 degrees. That span of about 126.9 is cut into ceil(2.82) = 3 steps
        // of about 42.3 degrees.
        int steps = std::max(1, static_cast<int>(std::ceil((a1 - a0) / 45.0f)));
        for (int s = 0; s < steps; ++s) {
            float b0 = a0 + (a1 - a0) * static_cast<float>(s) / static_cast<float>(steps);
            float b1 = a0 + (a1 - a0) * static_cast<float>(s + 1) / static_cast<float>(steps);
            Vector2 p0 = RayToRectEdge(r, c, b0 * Mathf::Deg2Rad),
                    p1 = RayToRectEdge(r, c, b1 * Mathf::Deg2Rad);
            e.Triangle(c, toUv(c), p0, toUv(p0), p1, toUv(p1));
        }
    }
}

}  // namespace

// The renderer is held by reference and must outlive this object; the font library is shared.
UiRenderer::UiRenderer(GlesRenderer& renderer) : renderer_(renderer), fonts_(FontLibrary::Instance()) {}

UiRenderer::~UiRenderer() = default;

// Sliced images leave early with up to nine quads, simple ones with one, and the rest of the
// method handles fills. Without a sprite the texture is null and the uvs span 0 to 1.
void UiRenderer::AppendImage(Image& image, const Matrix4x4& toWorld, std::vector<Batch>& out) {
    const Sprite* sprite = image.sprite.get();
    const Texture2D* tex = sprite ? sprite->texture().get() : nullptr;
    Emitter e{toWorld, image.effectiveColor(), BatchFor(out, tex)};
    Rect r = image.drawingRect();
    Rect uv = sprite ? sprite->uvRect() : Rect(0, 0, 1, 1);
    Vector2 t0 = uv.min(), t1 = uv.max();
    Image::Type type = image.type;
    // Tiled images are not repeated: they are drawn sliced when they have a border and stretched
    // when they have none.
    if (type == Image::Type::Tiled) type = image.hasBorder() ? Image::Type::Sliced : Image::Type::Simple;

    if (type == Image::Type::Sliced && sprite && image.hasBorder()) {
        // Slicing uses the whole rectangle rather than drawingRect(), which serves the simple and
        // filled cases.
        Rect full = image.rectTransform()->rect();
        Vector4 b = sprite->border();  // left, bottom, right, top in pixels
        // Border pixels become canvas units by dividing by the pixels per unit, kept above zero
        // for the division.
        float ppu = std::max(image.pixelsPerUnit(), 1e-4f);
        float l = b.x / ppu, bo = b.y / ppu, rr = b.z / ppu, to = b.w / ppu;
        // Borders shrink together when the rectangle is smaller than they are.
        float sx = l + rr > full.width ? full.width / (l + rr) : 1.0f;
        float sy = bo + to > full.height ? full.height / (bo + to) : 1.0f;
        l *= sx;
        rr *= sx;
        bo *= sy;
        to *= sy;
        float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
        float xs[4] = {full.xMin(), full.xMin() + l, full.xMax() - rr, full.xMax()};
        float ys[4] = {full.yMin(), full.yMin() + bo, full.yMax() - to, full.yMax()};
        // The uvs use the unshrunk pixel borders, so squeezed borders still show their whole
        // artwork, only smaller.
        float us[4] = {t0.x, t0.x + b.x / tw, t1.x - b.z / tw, t1.x};
        float vs[4] = {t0.y, t0.y + b.y / th, t1.y - b.w / th, t1.y};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                if (image.fillCenter || i != 1 || j != 1)
                    e.Quad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]});
        return;
    }
    // A sliced image without a sprite or border also lands here and becomes one stretched quad.
    if (type != Image::Type::Filled) {
        e.Quad(r.min(), r.max(), t0, t1);
        return;
    }
    float f = image.fillAmount();
    if (f <= 0.0f) return;
    switch (image.fillMethod) {
        case Image::FillMethod::Horizontal: {
            bool fromRight = image.fillOrigin == static_cast<int>(Image::OriginHorizontal::Right);
            // Position and uv are cut by the same share. For a width of 200 filled 0.25 from the
            // right, the quad covers the last 50 units and the last quarter of the sprite, so the
            // picture is revealed, not squeezed.
            float x0 = fromRight ? r.xMax() - r.width * f : r.xMin(),
                  x1 = fromRight ? r.xMax() : r.xMin() + r.width * f;
            float u0 = fromRight ? t1.x - (t1.x - t0.x) * f : t0.x,
                  u1 = fromRight ? t1.x : t0.x + (t1.x - t0.x) * f;
            e.Quad({x0, r.yMin()}, {x1, r.yMax()}, {u0, t0.y}, {u1, t1.y});
            break;
        }
        case Image::FillMethod::Vertical: {
            bool fromTop = image.fillOrigin == static_cast<int>(Image::OriginVertical::Top);
            float y0 = fromTop ? r.yMax() - r.height * f : r.yMin(),
                  y1 = fromTop ? r.yMax() : r.yMin() + r.height * f;
            float v0 = fromTop ? t1.y - (t1.y - t0.y) * f : t0.y,
                  v1 = fromTop ? t1.y : t0.y + (t1.y - t0.y) * f;
            e.Quad({r.xMin(), y0}, {r.xMax(), y1}, {t0.x, v0}, {t1.x, v1});
            break;
        }
        case Image::FillMethod::Radial90: {
            // Centre at the origin corner; the quadrant's low edge angle for each corner.
            static const Vector2 kCentre[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            static const float kLow[4] = {0, 270, 180, 90};
            int o = std::clamp(image.fillOrigin, 0, 3);
            float sweep = 90.0f * f;
            // Clockwise fills start at the quadrant's high edge and sweep down. Origin 0 at half
            // fill runs from 90 to 45 degrees clockwise, or from 0 to 45 otherwise.
            if (image.fillClockwise) {
                RadialFan(e, r, uv, kCentre[o], kLow[o] + 90.0f, -sweep);
            } else {
                RadialFan(e, r, uv, kCentre[o], kLow[o], sweep);
            }
            break;
        }
        case Image::FillMethod::Radial180: {
            // The centres are the middles of the bottom, left, top and right sides, each with the
            // low edge of the half-turn that faces into the rectangle.
            static const Vector2 kCentre[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            static const float kLow[4] = {0, 270, 180, 90};
            int o = std::clamp(image.fillOrigin, 0, 3);
            float sweep = 180.0f * f;
            if (image.fillClockwise) {
                RadialFan(e, r, uv, kCentre[o], kLow[o] + 180.0f, -sweep);
            } else {
                RadialFan(e, r, uv, kCentre[o], kLow[o], sweep);
            }
            break;
        }
        case Image::FillMethod::Radial360: {
            static const float kStart[4] = {270, 0, 90, 180};  // bottom, right, top, left
            int o = std::clamp(image.fillOrigin, 0, 3);
            RadialFan(e, r, uv, {0.5f, 0.5f}, kStart[o], image.fillClockwise ? -360.0f * f : 360.0f * f);
            break;
        }
    }
}

void UiRenderer::AppendText(Text& text, const Matrix4x4& toWorld, std::vector<Batch>& out) {
    std::vector<std::string> lines = text.visibleLines();
    if (lines.empty()) return;
    Canvas* canvas = text.canvas();
    Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    // Glyphs are rasterized at the size they cover on screen, so they stay crisp.
    float pixelsPerUnit = root ? std::max(root->scaleFactor, 0.01f) : 1.0f;
    // Font size 30 at scale 1.5 is rasterized at 45 pixels, and unitsPerPixel = 30 / 45 brings the
    // metrics back to canvas units. The minimum of 1 keeps that division valid for tiny scales.
    int pixelSize =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * pixelsPerUnit)));
    float unitsPerPixel = static_cast<float>(text.fontSize) / static_cast<float>(pixelSize);
    bool bold = text.fontStyle == Text::FontStyle::Bold || text.fontStyle == Text::FontStyle::BoldAndItalic;
    Rect r = text.rectTransform()->rect();
    float lineStep = text.lineHeight() * text.lineSpacing;
    float block = text.HeightOfLines(static_cast<int>(lines.size()));
    // The alignment value counts row by row from the top left: 5 gives ax = 2 and ay = 1,
    // right-aligned in the middle row.
    int ax = static_cast<int>(text.alignment) % 3, ay = static_cast<int>(text.alignment) / 3;
    float top = ay == 0 ? r.yMax() : (ay == 1 ? r.center().y + block * 0.5f : r.yMin() + block);
    // The font's own line box centres the glyphs: half the leading above the ascender.
    float ascender = fonts_->Ascender(text.font, bold, static_cast<float>(pixelSize)) * unitsPerPixel;
    // A line height of 36 for font size 30 leaves 3 units above the text; a line height below the
    // font size gives 0 rather than a negative shift.
    float lead = std::max(0.0f, (text.lineHeight() - static_cast<float>(text.fontSize) * 1.0f) * 0.5f);
    Color color = text.effectiveColor();

    for (size_t li = 0; li < lines.size(); ++li) {
        std::vector<char32_t> cps = utf8::Decode(lines[li]);
        std::vector<const FontLibrary::Glyph*> glyphs;
        // Width is summed before placing anything, since centred and right-aligned lines need it
        // for their starting x. The glyph pointers have to stay valid until the second loop has
        // used them.
        float width = 0.0f;
        for (char32_t cp : cps) {
            const FontLibrary::Glyph* g = fonts_->GetGlyph(text.font, bold, pixelSize, cp);
            glyphs.push_back(g);
            if (g) width += g->advance * unitsPerPixel;
        }
        float x = ax == 0 ? r.xMin() : (ax == 1 ? r.center().x - width * 0.5f : r.xMax() - width);
        float baseline = top - static_cast<float>(li) * lineStep - lead - ascender * 0.92f;
        for (const FontLibrary::Glyph* g : glyphs) {
            if (!g) continue;
            // A glyph with no atlas page adds no quad but still moves the pen. Missing glyphs are
            // skipped in both loops, so the measured and drawn widths agree.
            if (g->page >= 0) {
                const Texture2D* page = fonts_->Page(g->page).get();
                // The emitter is made anew for each glyph because neighbouring glyphs may sit on
                // different pages, and changing pages starts another batch.
                Emitter e{toWorld, color, BatchFor(out, page)};
                float gx = x + static_cast<float>(g->bearingX) * unitsPerPixel;
                float gyTop = baseline + static_cast<float>(g->bearingY) * unitsPerPixel;
                float gw = static_cast<float>(g->width) * unitsPerPixel,
                      gh = static_cast<float>(g->height) * unitsPerPixel;
                e.Quad({gx, gyTop - gh}, {gx + gw, gyTop}, g->uv.min(), g->uv.max());
            }
            x += g->advance * unitsPerPixel;
        }
    }
}

void UiRenderer::AppendGraphic(Graphic& graphic, std::vector<Batch>& out) {
    // Fully transparent graphics are dropped before any layout or glyph work is done.
    if (graphic.effectiveAlpha() <= 0.0f) return;
    const Matrix4x4& toWorld = graphic.transform()->localToWorldMatrix();
    if (auto* image = dynamic_cast<Image*>(&graphic)) {
        AppendImage(*image, toWorld, out);
    } else if (auto* text = dynamic_cast<Text*>(&graphic)) {
        AppendText(*text, toWorld, out);
    } else {
        // A plain graphic is its coloured rectangle.
        Emitter e{toWorld, graphic.effectiveColor(), BatchFor(out, nullptr)};
        Rect r = graphic.rectTransform()->rect();
        e.Quad(r.min(), r.max(), {0, 0}, {1, 1});
    }
}

void UiRenderer::DrawCanvas(Canvas& canvas, const Matrix4x4& matrix, bool depthTest) {
    std::vector<Graphic*> graphics;
    canvas.CollectGraphics(graphics);
    std::vector<Batch> batches;
    for (Graphic* g : graphics)
        AppendGraphic(*g, batches);
    // Building the batches is what requests the glyphs, so the flush waits until all requests are
    // in and comes before the first draw that samples the pages.
    fonts_->Flush();
    for (const Batch& b : batches)
        renderer_.DrawQuads(b.texture, b.vertices, matrix, depthTest);
}

// Camera-space canvases are drawn only by their own worldCamera. Other non-overlay canvases are
// drawn by every camera whose culling mask includes their layer.
void UiRenderer::DrawForCamera(const Camera& camera, const Matrix4x4& viewProj) {
    for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
        RenderMode mode = canvas->effectiveRenderMode();
        if (mode == RenderMode::ScreenSpaceOverlay) continue;
        if (mode == RenderMode::ScreenSpaceCamera && canvas->worldCamera.get() != &camera) continue;
        // Layer 5 tests bit 1 << 5 = 32 of the mask. Masking with 31 keeps the shift within the 32
        // bits.
        if ((camera.cullingMask & (1u << (canvas->gameObject()->layer() & 31))) == 0) continue;
        DrawCanvas(*canvas, viewProj, true);
    }
}

void UiRenderer::DrawOverlays(int screenWidth, int screenHeight) {
    // One unit equals one screen pixel, with the origin at the bottom left. The deep z range
    // leaves room for graphics moved off the plane, and with depth testing off the canvas order
    // alone decides what is on top.
    Matrix4x4 pixels = Matrix4x4::Ortho(0, static_cast<float>(screenWidth), 0,
                                        static_cast<float>(screenHeight), -10000.0f, 10000.0f);
    for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder())
        if (canvas->effectiveRenderMode() == RenderMode::ScreenSpaceOverlay)
            DrawCanvas(*canvas, pixels, false);
}

}  // namespace th
