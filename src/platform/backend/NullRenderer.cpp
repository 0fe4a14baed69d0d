/*
 * Stands in for a GPU with RGBA byte images in memory: cameras only fill their rectangle with the
 * background colour, and no geometry is drawn. Every operation reaches its pixels through
 * ImageFor, which creates or resizes the image on demand, so reads and blits work even on a target
 * that no camera has touched.
 */
#include "platform/backend/NullRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"

namespace th {

// A null texture means the screen. A change of size zeroes the whole image, while an unchanged
// size keeps earlier pixels.
NullRenderer::Image& NullRenderer::ImageFor(const RenderTexture* rt) {
    Image* img = &screen_;
    int w = Screen::width(), h = Screen::height();
    if (rt) {
        img = &images_[rt->GetInstanceID()];
        // Lets RenderFrame notice when the texture's object is gone and drop this image.
        img->handle = rt->handle();
        w = rt->width();
        h = rt->height();
    }
    if (img->width != w || img->height != h) {
        img->width = w;
        img->height = h;
        img->rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    }
    return *img;
}

void NullRenderer::RenderFrame() {
    std::erase_if(images_, [](const auto& e) { return !e.second.handle || !e.second.handle->object; });
    for (Camera* cam : Camera::allCameras())
        RenderCamera(*cam);
    ++frames_;
}

void NullRenderer::RenderCamera(Camera& camera) {
    // Other clear modes keep what is already in the target. Skybox is filled with the plain
    // background colour.
    if (camera.clearFlags != CameraClearFlags::SolidColor && camera.clearFlags != CameraClearFlags::Skybox)
        return;
    Image& img = ImageFor(camera.targetTexture.get());
    Rect r = camera.pixelRect();
    // Both edges are rounded rather than the size, so cameras sharing an edge at 360.5 both use
    // 361 and leave no gap. Clamping makes a rectangle outside the image an empty loop.
    int x0 = std::max(0, static_cast<int>(std::lround(r.x))),
        y0 = std::max(0, static_cast<int>(std::lround(r.y)));
    int x1 = std::min(img.width, static_cast<int>(std::lround(r.xMax())));
    int y1 = std::min(img.height, static_cast<int>(std::lround(r.yMax())));
    Color c = camera.backgroundColor;
    const uint8_t px[4] = {Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a)};
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            std::copy(
                px, px + 4,
                &img.rgba[(static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) *
                          4]);
}

bool NullRenderer::ReadPixels(const RenderTexture* source, int x, int y, int w, int h,
                              std::vector<uint8_t>& rgba) {
    Image& img = ImageFor(source);
    // On failure rgba is left untouched. A rectangle ending exactly on the border passes: x = 90,
    // w = 10 fits a width of 100.
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > img.width || y + h > img.height) return false;
    rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int row = 0; row < h; ++row) {
        const uint8_t* src = &img.rgba[(static_cast<size_t>(y + row) * static_cast<size_t>(img.width) +
                                        static_cast<size_t>(x)) *
                                       4];
        std::copy(src, src + static_cast<size_t>(w) * 4,
                  &rgba[static_cast<size_t>(row) * static_cast<size_t>(w) * 4]);
    }
    return true;
}

void NullRenderer::Blit(const RenderTexture* source, const RenderTexture* dest) {
    Image& src = ImageFor(source);
    // This lookup may insert into images_ while src is still held, so the container must not move
    // its elements on insertion.
    Image& dst = ImageFor(dest);
    if (&src == &dst) return;
    // Nearest-neighbour scaling is plenty for a device that draws nothing.
    for (int y = 0; y < dst.height; ++y) {
        // Multiplying before dividing keeps the ratio in integers: from 4 rows to 2, rows 0 and 1
        // read 0 and 2.
        int sy = y * src.height / dst.height;
        for (int x = 0; x < dst.width; ++x) {
            int sx = x * src.width / dst.width;
            const uint8_t* p = &src.rgba[(static_cast<size_t>(sy) * static_cast<size_t>(src.width) +
                                          static_cast<size_t>(sx)) *
                                         4];
            std::copy(
                p, p + 4,
                &dst.rgba[(static_cast<size_t>(y) * static_cast<size_t>(dst.width) + static_cast<size_t>(x)) *
                          4]);
        }
    }
}

// Frees the pixels at once instead of at the next RenderFrame; using the target again starts from
// a zeroed image.
void NullRenderer::ReleaseTarget(const RenderTexture& target) {
    images_.erase(target.GetInstanceID());
}

}  // namespace th
