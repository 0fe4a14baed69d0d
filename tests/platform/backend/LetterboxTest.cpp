/*
 * Checks the 9:16 frame that Letterbox::Fit places in a drawable, then how WindowInput maps
 * pointers into that frame. Window positions are in points with y down, while the game sees frame
 * pixels with y up, so the second test covers scaling, offset and flip together.
 */
#include <gtest/gtest.h>

#include "platform/backend/Letterbox.h"
#include "platform/backend/WindowInput.h"
#include "platform/input/Input.h"
#include "platform/input/InputInjector.h"
#include "support/EngineFixture.h"

using namespace th;

TEST(LetterboxTest, KeepsTheLargestCentredPortraitFrame) {
    // Sizes and offsets round down. At 1920x1080 the width is 1080 * 9 / 16 = 607.5, so 607, and
    // the left bar is (1920 - 607) / 2 = 656.5, so 656.
    struct Case {
        const char* name;
        int w, h;
        Letterbox want;
    } cases[] = {
        {"already 9:16", 540, 960, {0, 0, 540, 960}},
        {"wide: bars left and right", 1920, 1080, {656, 0, 607, 1080}},
        {"tall: bars above and below", 540, 1200, {0, 120, 540, 960}},
        {"square", 800, 800, {175, 0, 450, 800}},
        {"odd spare pixel goes to the far side", 541, 960, {0, 0, 540, 960}},
        {"minimised to nothing", 0, 0, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Letterbox got = Letterbox::Fit(c.w, c.h);
        EXPECT_EQ(got.x, c.want.x);
        EXPECT_EQ(got.y, c.want.y);
        EXPECT_EQ(got.width, c.want.width);
        EXPECT_EQ(got.height, c.want.height);
        // The frame always lies inside the drawable and keeps the portrait shape to a pixel.
        EXPECT_LE(got.x + got.width, std::max(1, c.w));
        EXPECT_LE(got.y + got.height, std::max(1, c.h));
        // 16 is the change from one pixel of width: 607x1080 gives 9712 against 9720, 8 apart.
        EXPECT_LE(std::abs(got.width * 16 - got.height * 9), 16);
    }
}

namespace {

class LetterboxInputTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        InputInjector::Reset();
    }
    void TearDown() override {
        InputInjector::Reset();
        EngineFixture::TearDown();
    }
};

}  // namespace

// A window stretched wide on a 2x screen: 1000x960 points, 2000x1920 pixels, the game's frame
// 1080x1920 pixels from x = 460. Pointer positions count from the frame's corner.
TEST_F(LetterboxInputTest, PointerPositionsCountFromTheFramesCorner) {
    WindowInput input;
    input.SetSize(1000, 960, 2000, 1920);
    Letterbox frame = Letterbox::Fit(2000, 1920);
    ASSERT_EQ(frame.x, 460);
    input.SetFrame(frame);

    // Two pixels per point: 230 * 2 - 460 = 0, and y = 960 is the window's bottom edge, which
    // becomes 0.
    EXPECT_EQ(input.ToScreen(230, 960), Vector2(0, 0)) << "the frame's bottom-left corner";
    EXPECT_EQ(input.ToScreen(770, 0), Vector2(1080, 1920)) << "its top-right corner";
    EXPECT_LT(input.ToScreen(100, 480).x, 0.0f) << "a point on the left bar lies outside the frame";

    input.MouseMove(500, 480);
    Frames(1);
    EXPECT_EQ(Input::mousePosition(), Vector3(540, 960, 0));
    // Finger positions are fractions of the whole window, bars included: 0.5 * 2000 - 460 = 540
    // across and 1920 - 0.25 * 1920 = 1440 up.
    input.FingerDown(7, 0.5f, 0.25f);
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(540, 1440));
}
