#include <gtest/gtest.h>

#include <fstream>

#include "platform/log/LogCapture.h"
#include "platform/render/ImageConversion.h"
#include "platform/render/ProceduralSprites.h"

using namespace th;

namespace {

// Share of pixels that are fully opaque, partly covered (edges) and empty.
struct Coverage {
    int opaque = 0, edge = 0, empty = 0;
};

Coverage Measure(const Texture2D& t) {
    Coverage c;
    for (int y = 0; y < t.height(); ++y) {
        for (int x = 0; x < t.width(); ++x) {
            float a = t.GetPixel(x, y).a;
            if (a >= 0.99f) {
                ++c.opaque;
            } else if (a <= 0.01f) {
                ++c.empty;
            } else {
                ++c.edge;
            }
        }
    }
    return c;
}

}  // namespace

TEST(ProceduralSpritesTest, EveryKeyDrawsAnAntiAliasedShapeAtAnySize) {
    // A contact sheet of every sprite lands in the temp folder for a look by eye.
    const auto& keys = ProceduralSprites::keys();
    const int cell = 96;
    Texture2D sheet(cell * static_cast<int>(keys.size()), cell);
    for (size_t i = 0; i < keys.size(); ++i) {
        for (int size : {24, cell}) {
            auto sprite = ProceduralSprites::Get(keys[i], size);
            ASSERT_NE(sprite, nullptr) << keys[i];
            const Texture2D& tex = *sprite->texture();
            ASSERT_EQ(tex.height(), size);
            Coverage c = Measure(tex);
            int total = tex.width() * size;
            EXPECT_GT(c.opaque, total / 10) << keys[i] << " at " << size;
            EXPECT_GT(c.empty, 0) << keys[i] << " fills its whole square";
            // Anti-aliased: edges have partial coverage, but they are a thin band.
            EXPECT_GT(c.edge, size / 2) << keys[i];
            EXPECT_LT(c.edge, total / 3) << keys[i];
            // The sheet shows each sprite squeezed into a square cell.
            if (size == cell)
                for (int y = 0; y < cell; ++y)
                    for (int x = 0; x < cell; ++x)
                        sheet.SetPixel(static_cast<int>(i) * cell + x, y,
                                       tex.GetPixel(x * tex.width() / cell, y));
        }
    }
    auto png = ImageConversion::EncodeToPNG(sheet);
    std::ofstream("/tmp/th_sprites.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

TEST(ProceduralSpritesTest, CachedByKeyAndSizeWithIconColours) {
    auto a = ProceduralSprites::Get("star", 64);
    EXPECT_EQ(ProceduralSprites::Get("star", 64), a);
    EXPECT_NE(ProceduralSprites::Get("star", 65), a);
    // The star is gold at its centre, the diamond cyan, the cross red, the tick green.
    auto centre = [](const char* key) {
        auto s = ProceduralSprites::Get(key, 64);
        return s->texture()->GetPixel(32, 30);
    };
    Color star = centre("star");
    EXPECT_GT(star.r, 0.9f);
    EXPECT_GT(star.g, 0.6f);
    EXPECT_LT(star.b, 0.5f);
    Color gem = centre("diamond");
    EXPECT_GT(gem.b, gem.r + 0.3f);
    EXPECT_GT(gem.g, gem.r + 0.3f);
    Color cross = centre("cross");
    EXPECT_GT(cross.r, cross.g + 0.3f);
    Color tick = ProceduralSprites::Get("tick", 64)->texture()->GetPixel(26, 20);
    EXPECT_GT(tick.g, tick.r + 0.2f);
    // Panels carry a nine-slice border, icons none.
    EXPECT_GT(ProceduralSprites::Get("panel", 64)->border().x, 8.0f);
    EXPECT_EQ(a->border().x, 0.0f);
}

TEST(ProceduralSpritesTest, UnknownKeyIsAnError) {
    Debug::SetEchoToStderr(false);
    LogCapture capture;
    EXPECT_EQ(ProceduralSprites::Get("teapot", 32), nullptr);
    EXPECT_TRUE(capture.Contains("ProceduralSprites: unknown sprite key 'teapot'"));
}
