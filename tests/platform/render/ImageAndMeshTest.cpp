/*
 * Covers image encoding and decoding, the pool of temporary render textures, and the mesh
 * container with its 8-bit vertex colours. The image tests encode a generated gradient, decode it
 * into a small texture and compare pixels. The mesh tests write the public arrays directly and
 * then check validity, bounds and appending.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/render/ImageConversion.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "support/EngineFixture.h"

using namespace th;

namespace {

// Red rises along x and green along y, so a flipped or swapped axis shows up in the data. Alpha
// drops by one per column, from 255 to 219 in a 37-pixel row. Both sizes must be at least 2,
// because the ramps divide by w - 1 and h - 1.
Texture2D GradientImage(int w, int h) {
    Texture2D t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t.SetPixel(x, y,
                       Color::FromBytes(static_cast<uint8_t>(x * 255 / (w - 1)),
                                        static_cast<uint8_t>(y * 255 / (h - 1)), 128,
                                        static_cast<uint8_t>(255 - x)));
    return t;
}

class ImageTest : public test::EngineFixture {};

}  // namespace

TEST_F(ImageTest, PngRoundTripIsExactAndKeepsRowsBottomUp) {
    Texture2D src = GradientImage(37, 21);
    std::vector<uint8_t> png = ImageConversion::EncodeToPNG(src);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    // A different starting size shows that loading resizes the texture.
    Texture2D back(2, 2);
    ASSERT_TRUE(ImageConversion::LoadImage(back, png));
    EXPECT_EQ(back.width(), 37);
    EXPECT_EQ(back.height(), 21);
    EXPECT_EQ(back.rawData(), src.rawData());
}

TEST_F(ImageTest, JpegRoundTripIsCloseAndOpaque) {
    Texture2D src = GradientImage(64, 48);
    std::vector<uint8_t> jpg = ImageConversion::EncodeToJPG(src, 95);
    ASSERT_GT(jpg.size(), 2u);
    // FF D8 is the marker every JPEG stream starts with.
    EXPECT_EQ(jpg[0], 0xFF);
    EXPECT_EQ(jpg[1], 0xD8);
    Texture2D back(2, 2);
    ASSERT_TRUE(ImageConversion::LoadImage(back, jpg));
    ASSERT_EQ(back.width(), 64);
    for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 47}, {40, 10}}) {
        Color a = src.GetPixel(x, y), b = back.GetPixel(x, y);
        EXPECT_NEAR(a.r, b.r, 0.05f) << x << "," << y;
        EXPECT_NEAR(a.g, b.g, 0.05f) << x << "," << y;
        // JPEG stores no alpha, so the falling alpha of the source comes back as 1.
        EXPECT_FLOAT_EQ(b.a, 1.0f);
    }
}

TEST_F(ImageTest, GarbageIsRefusedAndLeavesTheTextureAlone) {
    Texture2D t(3, 3);
    t.SetPixel(1, 1, Color::red());
    auto before = t.rawData();
    EXPECT_FALSE(ImageConversion::LoadImage(t, {}));
    // The start of a PNG signature with nothing decodable after it must fail without touching size
    // or pixels.
    EXPECT_FALSE(ImageConversion::LoadImage(t, {0x89, 'P', 'N', 'G', 1, 2, 3}));
    EXPECT_EQ(t.width(), 3);
    EXPECT_EQ(t.rawData(), before);
}

TEST_F(ImageTest, TemporaryRenderTexturesAreReusedBySize) {
    auto a = RenderTexture::GetTemporary(64, 32);
    RenderTexture::SetActive(a.get());
    RenderTexture::ReleaseTemporary(a);
    EXPECT_EQ(RenderTexture::active(), nullptr);  // releasing the active target deactivates it
    // The result is not released again, so the pool has to hand out another texture for the next
    // request of this size.
    EXPECT_EQ(RenderTexture::GetTemporary(64, 32), a);
    EXPECT_NE(RenderTexture::GetTemporary(64, 32), a);  // taken already
    EXPECT_NE(RenderTexture::GetTemporary(32, 64), a);
}

TEST(MeshTest, BoundsValidityAndAppend) {
    Mesh m;
    m.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    m.indices = {0, 1, 2};
    // For the first face, (0, 1, 0) x (1, 0, 0) = (0, 0, -1).
    m.RecalculateNormals();
    m.MarkChanged();
    EXPECT_TRUE(m.IsValid());
    // Clockwise seen from -z: the face looks towards -z.
    EXPECT_EQ(m.normals[0], Vector3(0, 0, -1));
    EXPECT_EQ(m.bounds().min(), Vector3(0, 0, 0));
    EXPECT_EQ(m.bounds().max(), Vector3(1, 1, 0));

    Mesh other = m;
    other.colors = {Color32(255, 0, 0), Color32(255, 0, 0), Color32(255, 0, 0)};
    m.SetSubMeshes({{0, 3}});
    m.Append(other, {0, 0, 2});
    EXPECT_TRUE(m.IsValid());
    EXPECT_EQ(m.vertexCount(), 6);
    EXPECT_EQ(m.GetSubMesh(0).indexCount, 6u);
    // Appended indices are shifted by the three vertices already there, so the other mesh's 0
    // becomes 3.
    EXPECT_EQ(m.indices[3], 3u);
    ASSERT_EQ(m.colors.size(), 6u);
    EXPECT_EQ(m.colors[0], Color::white());  // the first part had no colours
    EXPECT_EQ(m.colors[5], Color::red());
    EXPECT_EQ(m.bounds().max(), Vector3(1, 1, 2));

    // Index 99 points past the six vertices.
    m.indices.push_back(99);
    EXPECT_FALSE(m.IsValid());
}

// Vertex colours are kept at 8 bits a channel: colours read from "#RRGGBB" text must reach the
// renderer bit for bit as they were read, and other colours round to the nearest byte.
TEST(MeshTest, VertexColoursKeepEightBitColoursExactly) {
    for (int v = 0; v < 256; ++v) {
        auto byte = static_cast<uint8_t>(v);
        // Pairing each byte with its complement runs every channel through all 256 values.
        Color read = Color::FromBytes(byte, 255 - byte, byte, 255 - byte);
        Color kept = Color32(read);
        // Comparing the raw bytes demands equal float bits, however Color's own == compares.
        EXPECT_EQ(std::memcmp(&read, &kept, sizeof(Color)), 0) << v;
    }
    // 0.2 * 255 = 51, values outside 0 to 1 are clamped, and 0.5 * 255 = 127.5 rounds up to 128.
    EXPECT_EQ(Color32(Color(0.2f, 1.5f, -0.2f, 0.5f)), Color32(51, 255, 0, 128));
    EXPECT_EQ(Color(Color32::white()), Color::white());
}
