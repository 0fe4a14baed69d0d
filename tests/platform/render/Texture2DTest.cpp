/*
 * Checks how a texture keeps its pixels in main memory: the stored bytes of two formats, the
 * version counter, and when pixels are dropped, painted again or first painted. Small hand-made
 * textures go through an upload split into a prepare step, which must have pixels ready, and a
 * finish step, which may release them. A paint callback given to the texture refills it on demand.
 * Calling the two steps by hand lets the tests look at the texture between them, and captured log
 * messages show which accesses count as errors.
 */
#include <gtest/gtest.h>

#include "platform/log/LogCapture.h"
#include "platform/render/ImageConversion.h"
#include "platform/render/Texture2D.h"
#include "support/EngineFixture.h"

using namespace th;

namespace {

class Texture2DTest : public test::EngineFixture {};

// The tolerance covers rounding to 8 bits: one step is 1/255, about 0.004, so 0.5 passes whether
// it reads back as 127/255 or 128/255.
void ExpectColor(Color actual, Color expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, 0.01f) << what;
    EXPECT_NEAR(actual.g, expected.g, 0.01f) << what;
    EXPECT_NEAR(actual.b, expected.b, 0.01f) << what;
    EXPECT_NEAR(actual.a, expected.a, 0.01f) << what;
}

// The renderer's part of an upload, without a GL context.
void Upload(Texture2D& t) {
    // Prepare must come first, because finish may drop the pixels that prepare has just made
    // available.
    t.PrepareUpload();
    t.FinishUpload();
}

// A 2x1 texture: a faint left pixel and a strong red right one.
std::shared_ptr<Texture2D> TwoPixels(TextureFormat format) {
    auto t = std::make_shared<Texture2D>(2, 1, format);
    // The name matters: a later test looks for it in the error text.
    t->SetName("two pixels");
    t->SetPixel(0, 0, {0.0f, 0.0f, 1.0f, 0.2f});
    t->SetPixel(1, 0, {1.0f, 0.0f, 0.0f, 0.8f});
    return t;
}

}  // namespace

TEST_F(Texture2DTest, PixelAccessSpeaksColourInEveryFormat) {
    struct Case {
        TextureFormat format;
        size_t bytesPerPixel;
        Color left, right, middle;  // what reads back; Alpha8 keeps only the alpha, as white
    };
    // The middle values are plain averages of the two pixels, not weighted by alpha: red is (0 +
    // 1) / 2 = 0.5 and alpha is (0.2 + 0.8) / 2 = 0.5.
    const Case cases[] = {
        {TextureFormat::RGBA32, 4, {0, 0, 1, 0.2f}, {1, 0, 0, 0.8f}, {0.5f, 0, 0.5f, 0.5f}},
        {TextureFormat::Alpha8, 1, {1, 1, 1, 0.2f}, {1, 1, 1, 0.8f}, {1, 1, 1, 0.5f}},
    };
    for (const Case& c : cases) {
        auto t = TwoPixels(c.format);
        SCOPED_TRACE(c.bytesPerPixel);
        EXPECT_EQ(t->format(), c.format);
        EXPECT_EQ(t->rawData().size(), 2 * c.bytesPerPixel);
        ExpectColor(t->GetPixel(0, 0), c.left, "left");
        ExpectColor(t->GetPixel(5, 0), c.right, "clamped to the right edge");
        ExpectColor(t->GetPixelBilinear(0.5f, 0.5f), c.middle, "halfway between");
        // 0.8 * 255 = 204.
        EXPECT_EQ(t->rawData().back(), 204);  // the right pixel's alpha is its last byte

        uint64_t version = t->version();
        // One byte too many is refused, and a refused load must leave the version as it was.
        EXPECT_FALSE(t->LoadRawData(std::vector<uint8_t>(2 * c.bytesPerPixel + 1, 0)));
        EXPECT_EQ(t->version(), version);
        // Bytes of 255 read back as opaque white in both formats, so one expectation serves both.
        EXPECT_TRUE(t->LoadRawData(std::vector<uint8_t>(2 * c.bytesPerPixel, 255)));
        EXPECT_GT(t->version(), version);
        ExpectColor(t->GetPixel(0, 0), Color::white(), "loaded");

        t->Resize(3, 2);
        EXPECT_EQ(t->format(), c.format);
        EXPECT_EQ(t->rawData().size(), 6 * c.bytesPerPixel);
        EXPECT_EQ(t->GetPixel(2, 1).a, 0.0f);
    }
}

TEST_F(Texture2DTest, AlphaImagesEncodeAsWhiteAndDecodeTheirAlpha) {
    auto alpha = TwoPixels(TextureFormat::Alpha8);
    std::vector<uint8_t> png = ImageConversion::EncodeToPNG(*alpha);
    Texture2D rgba(1, 1);
    // Loading takes its size from the image, so the 1x1 target grows to 2x1.
    ASSERT_TRUE(ImageConversion::LoadImage(rgba, png));
    ExpectColor(rgba.GetPixel(1, 0), {1, 1, 1, 0.8f}, "decoded as RGBA");
    Texture2D back(1, 1, TextureFormat::Alpha8);
    ASSERT_TRUE(ImageConversion::LoadImage(back, png));
    // PNG is lossless, so the two alpha bytes must match exactly, with no tolerance.
    EXPECT_EQ(back.rawData(), alpha->rawData());
}

TEST_F(Texture2DTest, PixelsLeaveAfterUploadOnlyWhenAsked) {
    auto kept = TwoPixels(TextureFormat::RGBA32);
    Upload(*kept);
    EXPECT_FALSE(kept->pixelsReleased());
    EXPECT_EQ(kept->rawData().size(), 8u);

    auto released = TwoPixels(TextureFormat::RGBA32);
    int repaints = 0;
    // The callback returns true to say that the pixels are painted; the counter shows when it
    // runs.
    released->ReleasePixelsAfterUpload([&repaints](Texture2D& t) {
        ++repaints;
        t.SetPixel(1, 0, {1.0f, 0.0f, 0.0f, 0.8f});
        return true;
    });
    EXPECT_FALSE(released->pixelsReleased());  // nothing goes before the upload
    uint64_t version = released->version();
    Upload(*released);
    EXPECT_TRUE(released->pixelsReleased());
    EXPECT_TRUE(released->rawData().empty());
    EXPECT_EQ(released->width(), 2);
    // Releasing memory does not change the picture, so the version stays put.
    EXPECT_EQ(released->version(), version);
    EXPECT_EQ(repaints, 0);

    // A later upload (another renderer) has the pixels painted again, without a new version.
    released->PrepareUpload();
    EXPECT_EQ(repaints, 1);
    ASSERT_EQ(released->rawData().size(), 8u);
    ExpectColor(released->GetPixel(1, 0), {1, 0, 0, 0.8f}, "repainted");
    EXPECT_EQ(released->version(), version);
    released->FinishUpload();
    EXPECT_TRUE(released->pixelsReleased());
}

TEST_F(Texture2DTest, ReadingReleasedPixelsReportsAndSeesTransparentBlack) {
    auto t = TwoPixels(TextureFormat::RGBA32);
    // Returning false says that the pixels cannot be painted again.
    t->ReleasePixelsAfterUpload([](Texture2D&) { return false; });
    Upload(*t);
    LogCapture log;
    EXPECT_EQ(t->GetPixel(1, 0), Color::clear());
    EXPECT_EQ(t->GetPixelBilinear(0.5f, 0.5f), Color::clear());
    // Writing one pixel to a released texture is dropped and does not bring the storage back,
    // unlike mutableData() below.
    t->SetPixel(0, 0, Color::red());
    EXPECT_TRUE(t->rawData().empty());
    EXPECT_TRUE(ImageConversion::EncodeToPNG(*t).empty());
    std::vector<std::string> errors = log.messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);  // the texture says it once; the encoder says it too
    EXPECT_NE(errors[0].find("'two pixels'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("released"), std::string::npos) << errors[0];

    // A writer gets blank pixels to write into.
    uint8_t* px = t->mutableData();
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(t->rawData(), std::vector<uint8_t>(8, 0));
    // The request to release still holds after mutableData(), so this upload empties the texture
    // again and sets up the failing repaint below.
    Upload(*t);

    // When the pixels cannot be painted again, the upload gets transparent ones, with an error.
    log.Clear();
    t->PrepareUpload();
    EXPECT_EQ(t->rawData(), std::vector<uint8_t>(8, 0));
    EXPECT_EQ(log.messages(LogLevel::Error).size(), 1u);
}

TEST_F(Texture2DTest, PaintingOnFirstUseWaitsForTheUploadOrARead) {
    int paints = 0;
    // Both textures below share this painter and its counter, so the count runs on from 1 to 2.
    auto paintRed = [&paints](Texture2D& t) {
        ++paints;
        for (int x = 0; x < t.width(); ++x)
            t.SetPixel(x, 0, Color::red());
        return true;
    };
    // Uploaded first: painted for the upload, released after it.
    Texture2D drawn(4, 1);
    // This call alone also makes the texture release its pixels after upload.
    drawn.PaintOnFirstUse(paintRed);
    EXPECT_FALSE(drawn.painted());
    EXPECT_EQ(paints, 0);
    uint64_t version = drawn.version();
    drawn.PrepareUpload();
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(drawn.rawData().size(), 16u);
    EXPECT_EQ(drawn.GetPixel(3, 0), Color::red());
    drawn.FinishUpload();
    EXPECT_TRUE(drawn.pixelsReleased());
    // The first paint is not a change of content, even though it goes through SetPixel.
    EXPECT_EQ(drawn.version(), version);

    // Read before any upload: painted for the read, and kept until the upload.
    Texture2D read(4, 1);
    read.PaintOnFirstUse(paintRed);
    LogCapture log;
    EXPECT_EQ(read.GetPixel(0, 0), Color::red());
    EXPECT_EQ(paints, 2);
    EXPECT_TRUE(read.painted());
    read.PrepareUpload();
    // The pixels painted for the read are reused, so the upload does not paint a second time.
    EXPECT_EQ(paints, 2);
    read.FinishUpload();
    EXPECT_TRUE(read.pixelsReleased());
    // Reading before the first paint is normal use and, unlike reading released pixels, logs no
    // error.
    EXPECT_TRUE(log.messages(LogLevel::Error).empty());
}
