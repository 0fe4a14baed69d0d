#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"

namespace th {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1 };

// An RGBA8 image in memory, rows from the bottom up (row 0 is the bottom, as GL uploads it).
// The renderer uploads it when `version()` changes.
class Texture2D : public Object {
public:
    Texture2D(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;

    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    // Bilinear sample at normalized coordinates (clamped).
    Color GetPixelBilinear(float u, float v) const;
    const std::vector<uint8_t>& rawData() const { return pixels_; }
    // Replaces every pixel (size must be width*height*4); bumps the version.
    bool LoadRawData(std::vector<uint8_t> rgba);
    uint8_t* mutableData() { return pixels_.data(); }
    // Marks pixel changes made through SetPixel/mutableData as ready for upload.
    void Apply() { ++version_; }
    uint64_t version() const { return version_; }
    void Resize(int width, int height);
    // Copies a rectangle of the active render target (RenderTexture::active, else the screen) into
    // this texture with its lower-left corner at (destX, destY); call Apply afterwards, as with
    // SetPixel. False (nothing copied) without a render device or when the rectangle is off target.
    bool ReadPixels(Rect source, int destX, int destY);

private:
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
};

}  // namespace th
