#pragma once

#include <memory>
#include <vector>

#include "platform/backend/GlesRenderer.h"
#include "platform/math/Matrix4x4.h"

namespace th {

class Camera;
class Canvas;
class FontLibrary;
class Graphic;
class Image;
class Text;
class Texture2D;

// Draws the UI: images (simple, sliced, filled), texts through the font atlas, with the canvas
// groups' alpha. Camera canvases and world-space canvases are drawn by their camera after the scene
// (depth-tested, at their plane distance); overlay canvases on top of everything.
class UiRenderer {
public:
    explicit UiRenderer(GlesRenderer& renderer);
    ~UiRenderer();

    // The canvases this camera shows, after its scene.
    void DrawForCamera(const Camera& camera, const Matrix4x4& viewProj);
    // Overlay canvases over the finished screen.
    void DrawOverlays(int screenWidth, int screenHeight);

    // Quads of one graphic in world space (exposed for tests of the geometry).
    struct Batch {
        const Texture2D* texture = nullptr;
        std::vector<GlesRenderer::QuadVertex> vertices;
    };
    void AppendGraphic(Graphic& graphic, std::vector<Batch>& out);

private:
    void DrawCanvas(Canvas& canvas, const Matrix4x4& matrix, bool depthTest);
    void AppendImage(Image& image, const Matrix4x4& toWorld, std::vector<Batch>& out);
    void AppendText(Text& text, const Matrix4x4& toWorld, std::vector<Batch>& out);

    GlesRenderer& renderer_;
    std::shared_ptr<FontLibrary> fonts_;
};

}  // namespace th
