/*
 * Checks the sheet that tiles several pictures into one PNG. Each test writes small single-colour
 * pictures into a temporary folder, has ContactSheet::Write combine them, and then either reads
 * the sheet back and probes its pixels or checks that a failure left none behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "autoplay/ContactSheet.h"
#include "platform/render/ImageConversion.h"
#include "platform/render/Texture2D.h"
#include "platform/storage/File.h"

using namespace th;

namespace {

class ContactSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so the tests of this fixture do not share a folder
        // that one of them would remove.
        dir = std::filesystem::temp_directory_path() /
              ("th_sheet_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // A plain picture of one colour, `w` x `h`.
    std::string Picture(const std::string& name, int w, int h, Color c) const {
        Texture2D image(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.SetPixel(x, y, c);
        const std::string path = (dir / name).string();
        // Only EXPECT works here: a failing ASSERT returns without a value, which a function
        // returning a string cannot do.
        EXPECT_TRUE(File::WriteAllBytes(path, ImageConversion::EncodeToPNG(image)));
        return path;
    }
    Texture2D Read(const std::string& path) const {
        // The 1 x 1 size is a placeholder; loading gives the image the size of the file, which the
        // tests then measure.
        Texture2D image(1, 1);
        auto bytes = File::ReadAllBytes(path);
        EXPECT_TRUE(bytes && ImageConversion::LoadImage(image, *bytes)) << path;
        return image;
    }

    std::filesystem::path dir;
};

TEST_F(ContactSheetTest, PicturesAreTiledInRowsInOrderFromTheTopLeft) {
    const Color red(1, 0, 0), green(0, 1, 0), blue(0, 0, 1);
    const std::vector<std::string> pictures = {
        Picture("a.png", 60, 120, red), Picture("b.png", 60, 120, green), Picture("c.png", 60, 120, blue)};
    const std::string sheet = (dir / "sheet.png").string();
    std::string error;
    ASSERT_TRUE(ContactSheet::Write(pictures, sheet, 2, 30, error)) << error;
    Texture2D image = Read(sheet);
    // Two tiles of 30 x 60 across, two rows, 8 pixels around and between them.
    ASSERT_EQ(image.width(), 8 + 2 * 38);
    // Pictures of 60 x 120 shrunk to 30 wide become 60 high. With the gap a row takes 68, so the
    // sheet is 8 + 136 = 144 high.
    ASSERT_EQ(image.height(), 8 + 2 * 68);
    struct Probe {
        int x, y;  // from the top left
        Color want;
    };
    // Each probe is the middle of a tile. The second column starts at 8 + 30 + 8 = 46 and the
    // second row at 8 + 60 + 8 = 76.
    const std::vector<Probe> probes = {
        {8 + 15, 8 + 30, red}, {46 + 15, 8 + 30, green}, {8 + 15, 76 + 30, blue}};
    for (const Probe& p : probes) {
        // GetPixel counts y from the bottom, so the probe is flipped: 38 from the top of 144 rows
        // is row 105.
        Color got = image.GetPixel(p.x, image.height() - 1 - p.y);
        EXPECT_NEAR(got.r, p.want.r, 0.02f) << p.x << "," << p.y;
        EXPECT_NEAR(got.g, p.want.g, 0.02f) << p.x << "," << p.y;
        EXPECT_NEAR(got.b, p.want.b, 0.02f) << p.x << "," << p.y;
    }
    // The empty fourth place is ground, not a copy of a picture.
    Color ground = image.GetPixel(46 + 15, image.height() - 1 - (76 + 30));
    // Each picture's channels add up to 1, so a sum below 0.6 cannot be one of them.
    EXPECT_LT(ground.r + ground.g + ground.b, 0.6f);
}

TEST_F(ContactSheetTest, AMissingPictureIsNamedAndNoSheetIsWritten) {
    const std::string sheet = (dir / "sheet.png").string();
    const std::string missing = (dir / "gone.png").string();
    std::string error;
    // The good picture comes first, so the failure has to hold back the sheet even after a usable
    // entry.
    EXPECT_FALSE(
        ContactSheet::Write({Picture("a.png", 10, 10, Color(1, 1, 1)), missing}, sheet, 2, 10, error));
    EXPECT_NE(error.find(missing), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(sheet));
}

}  // namespace
