/*
 * Shrinks a list of pictures one by one, then composes the tiles into a single PNG. The first pass
 * also finds the tallest tile, which sets the height of every row, so the sheet can be sized only
 * after all pictures are read. The file is written last, so a picture that cannot be read leaves
 * no new sheet behind.
 */
#include "autoplay/ContactSheet.h"

#include <algorithm>
#include <memory>

#include "platform/render/ImageConversion.h"
#include "platform/render/Texture2D.h"
#include "platform/storage/File.h"

namespace th {

namespace {

constexpr int kGap = 8;  // pixels between tiles
const Color kGround(0.12f, 0.12f, 0.14f, 1.0f);

}  // namespace

bool ContactSheet::Write(const std::vector<std::string>& pictures, const std::string& path, int columns,
                         int tileWidth, std::string& error) {
    if (pictures.empty() || columns < 1 || tileWidth < 1) {
        error = "no pictures for the contact sheet";
        return false;
    }
    // Each picture is shrunk to its tile as soon as it is read, so only one full-size picture is in
    // memory at a time (a whole tour is two dozen screen-sized pictures).
    std::vector<std::unique_ptr<Texture2D>> tiles;
    int tileHeight = 1;
    for (const std::string& picture : pictures) {
        auto bytes = File::ReadAllBytes(picture);
        Texture2D image(1, 1);
        if (!bytes || !ImageConversion::LoadImage(image, *bytes) || image.width() < 1) {
            error = "cannot read the picture " + picture;
            return false;
        }
        // The division rounds down, and a very flat picture still keeps one row: at a tile width
        // of 200, 1000 by 500 gives 100 rows, while 1000 by 3 gives 0, raised to 1.
        const int h = std::max(1, tileWidth * image.height() / image.width());
        tileHeight = std::max(tileHeight, h);
        auto tile = std::make_unique<Texture2D>(tileWidth, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < tileWidth; ++x) {
                // The half pixel samples at the middle of each tile pixel: four pixels across read
                // at 0.125, 0.375, 0.625 and 0.875.
                const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(tileWidth);
                const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
                tile->SetPixel(x, y, image.GetPixelBilinear(u, v));
            }
        tiles.push_back(std::move(tile));
    }
    const int count = static_cast<int>(tiles.size());
    const int across = std::min(columns, count);
    // Rounds up so that a part-filled last row counts: 7 pictures in 3 columns give (7 + 2) / 3 =
    // 3 rows.
    const int rows = (count + columns - 1) / columns;
    Texture2D sheet(kGap + across * (tileWidth + kGap), kGap + rows * (tileHeight + kGap));
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x)
            sheet.SetPixel(x, y, kGround);
    for (int i = 0; i < count; ++i) {
        const Texture2D& tile = *tiles[static_cast<size_t>(i)];
        // The first picture at the top left; texture rows count from the bottom.
        const int left = kGap + (i % columns) * (tileWidth + kGap);
        // This is the row just above the tile, and shorter tiles hang from it. With two rows of
        // 100-pixel tiles the sheet is 224 high, and the second row's top is 224 - 8 - 108 = 108.
        const int top = sheet.height() - kGap - (i / columns) * (tileHeight + kGap);
        for (int y = 0; y < tile.height(); ++y)
            for (int x = 0; x < tileWidth; ++x)
                sheet.SetPixel(left + x, top - tile.height() + y, tile.GetPixel(x, y));
    }
    if (!File::WriteAllBytes(path, ImageConversion::EncodeToPNG(sheet))) {
        error = "cannot write the contact sheet " + path;
        return false;
    }
    return true;
}

}  // namespace th
