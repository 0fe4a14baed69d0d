#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"

namespace th {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1 };
// RGBA32: four bytes a pixel. Alpha8: one byte a pixel, the alpha of a white pixel (glyph coverage).
enum class TextureFormat { RGBA32 = 0, Alpha8 = 1 };

// An image in memory, rows from the bottom up (row 0 is the bottom, as GL uploads it), in RGBA32 or
// Alpha8; pixel access speaks Color in both (an Alpha8 pixel reads as white with its alpha and keeps
// only the alpha of what is written). The renderer uploads it when `version()` changes.
//
// Images nobody reads back (icons) may release their pixels once uploaded: the GPU keeps its copy.
// Reading a released texture logs an error and sees transparent black; a renderer that needs the
// pixels again (a new GL context) has them repainted by the texture's `rebuild`. Such images may
// also be painted on first use rather than at creation, so their pixels never wait for an upload.
class Texture2D : public Object {
public:
    using Rebuild = std::function<bool(Texture2D&)>;

    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32);

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    int bytesPerPixel() const { return format_ == TextureFormat::Alpha8 ? 1 : 4; }
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;

    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    // Bilinear sample at normalized coordinates (clamped).
    Color GetPixelBilinear(float u, float v) const;
    // The pixels as stored: width*height*bytesPerPixel bytes (empty once released).
    const std::vector<uint8_t>& rawData() const;
    // Replaces every pixel (size must be width*height*bytesPerPixel); bumps the version.
    bool LoadRawData(std::vector<uint8_t> pixels);
    uint8_t* mutableData();
    // Marks pixel changes made through SetPixel/mutableData as ready for upload.
    void Apply() { ++version_; }
    uint64_t version() const { return version_; }
    // New, transparent pixels at the new size, in the same format.
    void Resize(int width, int height);
    // Copies a rectangle of the active render target (RenderTexture::active, else the screen) into
    // this texture with its lower-left corner at (destX, destY); call Apply afterwards, as with
    // SetPixel. False (nothing copied) without a render device or when the rectangle is off target.
    bool ReadPixels(Rect source, int destX, int destY);

    // Lets the renderer free the pixels after each upload; `rebuild` paints them again (into
    // mutableData, at the same size) should a later upload need them. Only for images nobody reads.
    void ReleasePixelsAfterUpload(Rebuild rebuild);
    // As ReleasePixelsAfterUpload, and the pixels go now: `paint` paints them on first use (the
    // first upload, or any pixel access before it).
    void PaintOnFirstUse(Rebuild paint);
    bool releasesPixelsAfterUpload() const { return static_cast<bool>(rebuild_); }
    bool pixelsReleased() const { return released_; }
    bool painted() const { return !unpainted_ && !released_; }

    // The renderer's side of an upload: PrepareUpload makes rawData hold the pixels (painted when
    // released or unpainted; transparent, with an error logged, when they cannot be), FinishUpload frees
    // them again for textures that release after upload. Neither changes the version.
    void PrepareUpload();
    void FinishUpload();

private:
    size_t IndexOf(int x, int y) const {
        return (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) *
               static_cast<size_t>(bytesPerPixel());
    }
    size_t ByteCount() const {
        return static_cast<size_t>(width_) * static_cast<size_t>(height_) *
               static_cast<size_t>(bytesPerPixel());
    }
    Color PixelAt(int x, int y) const;
    // True (after one error a release) when the pixels are gone; paints unpainted ones.
    bool ReportIfReleased(const char* what) const;
    // Fills the pixels through `rebuild_`, keeping size and version.
    void Paint() const;

    int width_;
    int height_;
    TextureFormat format_;
    // Painting on first use fills the pixels from const readers too; it changes nothing they show.
    mutable std::vector<uint8_t> pixels_;
    mutable uint64_t version_ = 1;
    Rebuild rebuild_;
    bool released_ = false;
    mutable bool unpainted_ = false;
    mutable bool reported_ = false;
};

}  // namespace th
