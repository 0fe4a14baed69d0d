#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/backend/FontLibrary.h"

using namespace th;

namespace {

// The atlas pixels under a glyph's rectangle.
std::vector<Color> PixelsOf(const FontLibrary& fonts, const FontLibrary::Glyph& g) {
    const Texture2D& page = *fonts.Page(g.page);
    int x0 = static_cast<int>(g.uv.x * static_cast<float>(page.width()) + 0.5f);
    int y0 = static_cast<int>(g.uv.y * static_cast<float>(page.height()) + 0.5f);
    std::vector<Color> out;
    for (int y = y0; y < y0 + g.height; ++y)
        for (int x = x0; x < x0 + g.width; ++x)
            out.push_back(page.GetPixel(x, y));
    return out;
}

}  // namespace

TEST(FontLibraryTest, GlyphsPackIntoAlphaPagesThatOpenAsTheyFill) {
    FontLibrary fonts;
    const FontLibrary::Glyph* a = fonts.GetGlyph("", false, 40, U'A');
    if (!a) GTEST_SKIP() << "no text font on this machine";
    ASSERT_EQ(a->page, 0);
    const Texture2D& first = *fonts.Page(0);
    EXPECT_EQ(first.format(), TextureFormat::Alpha8);
    EXPECT_EQ(first.width(), 512);
    // The glyph's rectangle holds its coverage, white: solid ink and clear paper both.
    const std::vector<Color> ink = PixelsOf(fonts, *a);
    ASSERT_FALSE(ink.empty());
    auto byAlpha = [](Color l, Color r) { return l.a < r.a; };
    EXPECT_GT(std::max_element(ink.begin(), ink.end(), byAlpha)->a, 0.95f);
    EXPECT_EQ(std::min_element(ink.begin(), ink.end(), byAlpha)->a, 0.0f);
    EXPECT_TRUE(std::all_of(ink.begin(), ink.end(), [](Color c) { return c.r == 1.0f && c.b == 1.0f; }));

    // Many sizes fill the first page and open a second; the first glyph keeps its place and pixels.
    const Rect uv = a->uv;
    int lastPage = 0;
    for (int px = 20; px < 120 && lastPage < 1; px += 3)
        for (char32_t cp = U'a'; cp <= U'z'; ++cp)
            lastPage = std::max(lastPage, fonts.GetGlyph("", false, px, cp)->page);
    ASSERT_EQ(lastPage, 1);
    EXPECT_EQ(a->uv, uv);
    EXPECT_EQ(PixelsOf(fonts, *a).size(), ink.size());
    EXPECT_TRUE(PixelsOf(fonts, *a) == ink);

    // A glyph larger than a page gets one of its own; packing goes on in the page it was filling.
    const FontLibrary::Glyph* block = fonts.GetGlyph("", false, 512, U'\u2588');
    ASSERT_GT(block->height, 510);
    EXPECT_EQ(block->page, 2);
    EXPECT_EQ(fonts.Page(2)->width(), 1024);
    const std::vector<Color> blockInk = PixelsOf(fonts, *block);
    EXPECT_GT(std::max_element(blockInk.begin(), blockInk.end(), byAlpha)->a, 0.95f);
    EXPECT_EQ(fonts.GetGlyph("", false, 21, U'Q')->page, 1);
}
