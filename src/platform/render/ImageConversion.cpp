/*
 * Converts textures to PNG or JPEG bytes and back, using the stb libraries compiled into this
 * unit. Encoding first checks that the pixels are still held, repacks them top row first and lets
 * stb append its output to a vector. Decoding has stb expand the file to RGBA, flips the rows to
 * bottom first, reduces them to alpha for Alpha8 textures and only then changes the texture.
 */
#include "platform/render/ImageConversion.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/log/Debug.h"

// The one place the stb image implementations are compiled.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wcast-align"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wuseless-cast"
#endif
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace th {

namespace {

// Write callback for stb, which may deliver one image in several pieces; context is the output
// vector, so each piece goes at its end.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// Rows top first, as image files keep them, with `channels` of each pixel's RGBA (Alpha8 pixels read
// as white).
std::vector<uint8_t> TopDown(const Texture2D& t, int channels) {
    size_t w = static_cast<size_t>(t.width()), h = static_cast<size_t>(t.height());
    size_t bpp = static_cast<size_t>(t.bytesPerPixel()), n = static_cast<size_t>(channels);
    const std::vector<uint8_t>& src = t.rawData();
    std::vector<uint8_t> out(w * h * n);
    for (size_t y = 0; y < h; ++y) {
        // Output row 0 comes from the last stored row: with height 4, y 0 reads row 3 and y 3
        // reads row 0.
        const uint8_t* row = &src[(h - 1 - y) * w * bpp];
        uint8_t* dst = &out[y * w * n];
        // Matching layouts copy a whole row at once; the other cases are rebuilt pixel by pixel.
        if (bpp == 4 && n == 4) {
            std::memcpy(dst, row, w * 4);
            continue;
        }
        for (size_t x = 0; x < w; ++x) {
            const uint8_t* p = row + x * bpp;
            // Any pixel size other than 4 bytes is read as a single alpha byte under white.
            // Copying the first n bytes then drops alpha when n is 3.
            const uint8_t rgba[4] = {bpp == 4 ? p[0] : uint8_t{255}, bpp == 4 ? p[1] : uint8_t{255},
                                     bpp == 4 ? p[2] : uint8_t{255}, bpp == 4 ? p[3] : p[0]};
            std::memcpy(dst + x * n, rgba, n);
        }
    }
    return out;
}

// Encoders need the pixels; a texture that released them encodes to nothing, with an error.
bool HasPixels(const Texture2D& t) {
    if (!t.pixelsReleased()) return true;
    Debug::LogError("ImageConversion: texture '" + t.name() +
                    "' released its pixels on upload; nothing to encode");
    return false;
}

}  // namespace

std::vector<uint8_t> ImageConversion::EncodeToPNG(const Texture2D& texture) {
    if (!HasPixels(texture)) return {};
    std::vector<uint8_t> pixels = TopDown(texture, 4);
    std::vector<uint8_t> out;
    // The last argument is the row stride in bytes; TopDown packs rows without padding, so it is
    // width times 4.
    stbi_write_png_to_func(&AppendBytes, &out, texture.width(), texture.height(), 4, pixels.data(),
                           texture.width() * 4);
    return out;
}

std::vector<uint8_t> ImageConversion::EncodeToJPG(const Texture2D& texture, int quality) {
    if (!HasPixels(texture)) return {};
    std::vector<uint8_t> pixels = TopDown(texture, 3);
    std::vector<uint8_t> out;
    stbi_write_jpg_to_func(&AppendBytes, &out, texture.width(), texture.height(), 3, pixels.data(),
                           std::clamp(quality, 1, 100));
    return out;
}

bool ImageConversion::LoadImage(Texture2D& texture, const std::vector<uint8_t>& bytes) {
    // stb takes the length as an int, so larger buffers are refused before the cast could
    // overflow.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) return false;
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb return RGBA whatever the file holds; channels receives the file's own
    // count and isn't used.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) return false;
    size_t rowBytes = static_cast<size_t>(w) * 4;
    std::vector<uint8_t> rgba(rowBytes * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        std::memcpy(&rgba[static_cast<size_t>(h - 1 - y) * rowBytes],
                    data + static_cast<size_t>(y) * rowBytes, rowBytes);
    // The buffer belongs to stb and must be freed with its own call, once the rows are copied out.
    stbi_image_free(data);
    if (texture.format() == TextureFormat::Alpha8) {
        // Packs the alphas in place: pixel 2's alpha moves from byte 11 to byte 2. Going forward
        // works because the write position never passes an alpha still to be read.
        for (size_t i = 0; i < rgba.size() / 4; ++i)
            rgba[i] = rgba[i * 4 + 3];
        rgba.resize(rgba.size() / 4);
    }
    // The texture is first modified here, after every failure return, so a failed decode leaves
    // its old image intact.
    texture.Resize(w, h);
    texture.LoadRawData(std::move(rgba));
    return true;
}

}  // namespace th
