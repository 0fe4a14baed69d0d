/*
 * Feeds mouse, wheel and finger events into a WindowInput, advances frames, and checks what Input
 * then reports. Events need a frame before Input shows them, so the tests run Frames between
 * sending and reading. Positions go in as points or window fractions from the top left and come
 * out as pixels from the bottom left. Right drags and ctrl-wheel turns come out as a pair of
 * touches.
 */
#include <gtest/gtest.h>

#include "platform/backend/WindowInput.h"
#include "platform/input/Input.h"
#include "platform/input/InputInjector.h"
#include "support/EngineFixture.h"

using namespace th;

namespace {

// A 540x960-point window on a 2x screen: the drawable is 1080x1920 pixels.
class WindowInputTest : public test::EngineFixture {
protected:
    void SetUp() override {
        // The injector is reset through static calls, so it is emptied on both sides of a test to
        // keep leftover touches out of the next one.
        EngineFixture::SetUp();
        InputInjector::Reset();
        input.SetSize(540, 960, 1080, 1920);
    }
    void TearDown() override {
        InputInjector::Reset();
        EngineFixture::TearDown();
    }
    static float FingerDistance() {
        return Vector2::Distance(Input::GetTouch(0).position, Input::GetTouch(1).position);
    }
    WindowInput input;
};

}  // namespace

TEST_F(WindowInputTest, MousePointsBecomeScreenPixelsFromTheBottomLeft) {
    input.MouseMove(100, 10);
    input.MouseButton(0, true, 100, 10);
    Frames(1);
    // Two pixels per point with y flipped: x = 100 * 2 = 200, y = 1920 - 10 * 2 = 1900.
    EXPECT_EQ(Input::mousePosition(), Vector3(200, 1900, 0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    input.MouseButton(0, false, 100, 10);
    input.Wheel(0, 2, false, 0, 0, 0);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 2));
    EXPECT_EQ(Input::touchCount(), 0);  // a mouse is not a finger
}

TEST_F(WindowInputTest, FingersGetTheLowestFreeIdsAndDrawablePixels) {
    input.FingerDown(1001, 0.25f, 0.75f);
    input.FingerDown(1002, 0.5f, 0.5f);
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // x = 0.25 * 1080 = 270, y = (1 - 0.75) * 1920 = 480.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(270, 480));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    input.FingerUp(1001, 0.25f, 0.75f);
    // The first frame reports the lifted touch as ended and the second drops it, which frees its
    // id.
    Frames(2);
    input.FingerDown(1003, 0.1f, 0.1f);  // takes the freed id 0
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    bool found = false;
    for (const Touch& t : Input::touches())
        if (t.fingerId == 0) found = t.position == Vector2(108, 1728);
    EXPECT_TRUE(found);
}

TEST_F(WindowInputTest, RightDragPinchesWithTwoTouchesAroundThePressPoint) {
    input.MouseButton(1, true, 270, 480);
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_NEAR(FingerDistance(), 2 * WindowInput::kPinchBaseSpread, 1e-3f);
    Vector2 mid = (Input::GetTouch(0).position + Input::GetTouch(1).position) * 0.5f;
    EXPECT_EQ(mid, Vector2(540, 960));
    // 20 points right = 40 pixels: each finger moves 40 pixels further out.
    input.MouseMove(290, 480);
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_NEAR(FingerDistance(), 2 * (WindowInput::kPinchBaseSpread + 40), 1e-3f);
    input.MouseButton(1, false, 290, 480);
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(input.pinching());
}

TEST_F(WindowInputTest, CtrlWheelPinchEndsWhenTheWheelRests) {
    input.Wheel(0, 1, true, 100, 100, 1000);
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    input.Wheel(0, -2, true, 100, 100, 1100);
    Frames(1);
    // The notch that opened the pinch does not count towards the spread; the later -2 does.
    EXPECT_NEAR(FingerDistance(), 2 * (WindowInput::kPinchBaseSpread - 2 * WindowInput::kWheelSpreadPerNotch),
                1e-3f);
    // Idle time runs from the last turn at 1100, not the first at 1000, and must be exceeded:
    // exactly kWheelPinchIdleMs later still pinches, one more ends it.
    input.Tick(1100 + WindowInput::kWheelPinchIdleMs);  // not yet
    EXPECT_TRUE(input.pinching());
    input.Tick(1101 + WindowInput::kWheelPinchIdleMs);
    EXPECT_FALSE(input.pinching());
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}
