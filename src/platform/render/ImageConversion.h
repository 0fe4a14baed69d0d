#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/Texture2D.h"

namespace th {

// PNG and JPEG encoding and decoding of textures (Alpha8 ones encode as white with their alpha).
// Files store the top row first; textures keep row 0 at the bottom, so rows are flipped both ways.
// A texture that released its pixels on upload encodes to no bytes, with an error logged.
class ImageConversion {
public:
    static std::vector<uint8_t> EncodeToPNG(const Texture2D& texture);
    // Quality 1..100; JPEG has no alpha, so alpha is dropped.
    static std::vector<uint8_t> EncodeToJPG(const Texture2D& texture, int quality = 75);
    // Replaces the texture's size and pixels with the decoded image (PNG or JPEG, any channel count,
    // expanded to RGBA; an Alpha8 texture keeps the alpha). False, texture untouched, on bytes that
    // are not an image.
    static bool LoadImage(Texture2D& texture, const std::vector<uint8_t>& bytes);
};

}  // namespace th
