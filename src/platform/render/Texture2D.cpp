/*
 * Keeps an image's bytes in memory and moves them between three states: present, not yet painted,
 * and released after an upload. Access by coordinate first goes through ReportIfReleased, which
 * paints an unpainted image and turns away a released one. For an upload the renderer calls
 * PrepareUpload, reads rawData, then calls FinishUpload, which drops the bytes again if a rebuild
 * callback is set. Paint runs that callback and leaves size and version as they were, so
 * repainting does not itself ask for another upload.
 */
#include "platform/render/Texture2D.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Debug.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderTexture.h"

namespace th {

// The initialisers run in the order the members are declared, so pixels_ must stay declared after
// the size and format that ByteCount uses.
Texture2D::Texture2D(int width, int height, TextureFormat format)
    : width_(std::max(1, width)), height_(std::max(1, height)), format_(format), pixels_(ByteCount(), 0) {}

bool Texture2D::ReportIfReleased(const char* what) const {
    // Painting comes first because an unpainted image still has its content to give; only a
    // released one is reported.
    if (unpainted_) Paint();
    if (!released_) return false;
    if (!reported_) {
        reported_ = true;
        Debug::LogError("Texture2D '" + name() + "': " + what +
                        " after its pixels were released on upload; it reads as transparent black "
                        "(images that are read must stay readable)");
    }
    return true;
}

Color Texture2D::PixelAt(int x, int y) const {
    const uint8_t* p = &pixels_[IndexOf(x, y)];
    if (format_ == TextureFormat::Alpha8) return Color::FromBytes(255, 255, 255, p[0]);
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

Color Texture2D::GetPixel(int x, int y) const {
    if (ReportIfReleased("GetPixel")) return Color::clear();
    return PixelAt(std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1));
}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (ReportIfReleased("SetPixel")) return;
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[IndexOf(x, y)];
    if (format_ == TextureFormat::Alpha8) {
        p[0] = Color::ToByte(c.a);
        return;
    }
    p[0] = Color::ToByte(c.r);
    p[1] = Color::ToByte(c.g);
    p[2] = Color::ToByte(c.b);
    p[3] = Color::ToByte(c.a);
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    if (ReportIfReleased("GetPixelBilinear")) return Color::clear();
    float x = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(width_) - 0.5f;
    float y = std::clamp(v, 0.0f, 1.0f) * static_cast<float>(height_) - 0.5f;
    // Uses floor, not a plain cast: with u = 0, x is -0.5 and x0 becomes -1, so both clamped
    // columns are 0 and the edge column is used unmixed. With width 4 and u = 0.5, x is 1.5, which
    // mixes columns 1 and 2 equally.
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    int xa = std::clamp(x0, 0, width_ - 1), xb = std::clamp(x0 + 1, 0, width_ - 1);
    int ya = std::clamp(y0, 0, height_ - 1), yb = std::clamp(y0 + 1, 0, height_ - 1);
    Color a = Color::LerpUnclamped(PixelAt(xa, ya), PixelAt(xb, ya), fx);
    Color b = Color::LerpUnclamped(PixelAt(xa, yb), PixelAt(xb, yb), fx);
    return Color::LerpUnclamped(a, b, fy);
}

const std::vector<uint8_t>& Texture2D::rawData() const {
    if (unpainted_) Paint();
    return pixels_;
}

bool Texture2D::LoadRawData(std::vector<uint8_t> pixels) {
    if (pixels.size() != ByteCount()) return false;
    pixels_ = std::move(pixels);
    released_ = unpainted_ = reported_ = false;
    ++version_;
    return true;
}

uint8_t* Texture2D::mutableData() {
    if (ReportIfReleased("mutableData")) {
        // Writers get blank pixels to write into rather than nothing.
        pixels_.assign(ByteCount(), 0);
        released_ = reported_ = false;
    }
    return pixels_.data();
}

void Texture2D::Resize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    pixels_.assign(ByteCount(), 0);
    released_ = unpainted_ = reported_ = false;
    ++version_;
}

bool Texture2D::ReadPixels(Rect source, int destX, int destY) {
    if (ReportIfReleased("ReadPixels")) return false;
    RenderDevice* device = Graphics::device();
    if (!device) return false;
    int x = static_cast<int>(std::lround(source.x)), y = static_cast<int>(std::lround(source.y));
    int w = static_cast<int>(std::lround(source.width)), h = static_cast<int>(std::lround(source.height));
    if (w <= 0 || h <= 0) return false;
    std::vector<uint8_t> rgba;
    if (!device->ReadPixels(RenderTexture::active(), x, y, w, h, rgba)) return false;
    const size_t bpp = static_cast<size_t>(bytesPerPixel());
    for (int row = 0; row < h; ++row) {
        int ty = destY + row;
        // Rows and columns that fall outside this texture are dropped: with destX = -2 and w = 5,
        // columns 0 and 1 are skipped and 2 to 4 land on 0 to 2 if the texture is wide enough.
        if (ty < 0 || ty >= height_) continue;
        for (int col = 0; col < w; ++col) {
            int tx = destX + col;
            if (tx < 0 || tx >= width_) continue;
            const uint8_t* src =
                &rgba[(static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(col)) * 4];
            // Alpha8 keeps the alpha byte, the last of the four.
            std::copy(src + 4 - bpp, src + 4, &pixels_[IndexOf(tx, ty)]);
        }
    }
    return true;
}

void Texture2D::ReleasePixelsAfterUpload(Rebuild rebuild) {
    rebuild_ = std::move(rebuild);
}

void Texture2D::PaintOnFirstUse(Rebuild paint) {
    rebuild_ = std::move(paint);
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    std::vector<uint8_t>().swap(pixels_);
    released_ = reported_ = false;
    unpainted_ = true;
}

void Texture2D::Paint() const {
    // The buffer and flags are set before the callback runs, since it writes through mutableData:
    // a set unpainted_ would call Paint again without end, and a set released_ would log an error.
    pixels_.assign(ByteCount(), 0);
    unpainted_ = false;
    auto& self = const_cast<Texture2D&>(*this);
    self.released_ = reported_ = false;
    const int width = width_, height = height_;
    const uint64_t version = version_;
    // A callback that succeeds but changes the size counts as a failure, because a paint must keep
    // the dimensions it started with.
    bool ok =
        rebuild_ && rebuild_(self) && width_ == width && height_ == height && pixels_.size() == ByteCount();
    // Painting restores what the texture shows: for every renderer it is unchanged.
    version_ = version;
    if (!ok) {
        Debug::LogError("Texture2D '" + name() + "': its pixels cannot be painted; it shows as transparent");
        self.width_ = width;
        self.height_ = height;
        pixels_.assign(ByteCount(), 0);
    }
}

void Texture2D::PrepareUpload() {
    if (released_ || unpainted_) Paint();
}

void Texture2D::FinishUpload() {
    // Without a callback the bytes could not be made again, so they stay.
    if (!rebuild_ || released_) return;
    std::vector<uint8_t>().swap(pixels_);
    released_ = true;
    reported_ = false;
}

}  // namespace th
