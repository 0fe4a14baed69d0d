/*
 * Checks the input layer by queuing events through InputInjector, letting Input::BeginFrame turn
 * them into the state of one frame, and reading that state back through Input's getters. An event
 * has no visible effect until the next frame begins, so tests inject first, then call Frame, then
 * check. Events that would hide each other, such as a press and a release of the same finger,
 * button or key, are spread over successive frames. The state is static and shared by the whole
 * process, which is why the fixture cleans it on both sides of each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputInjector.h"

namespace th {

// Readable phases in failure messages.
void PrintTo(TouchPhase phase, std::ostream* os) {
    // Indexed by the numeric value of the phase, so the names must stay in the order of the
    // TouchPhase enumerators, and a new phase needs a name here.
    static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    *os << names[static_cast<int>(phase)];
}

namespace {

// The default step for tests in which the length of a frame does not matter. TapCountAndDeltaTime
// passes its own.
constexpr float kFrame = 1.0f / 60.0f;

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    // Cleaning afterwards as well keeps held keys and changed settings from reaching tests outside
    // this fixture that run in the same process.
    void TearDown() override { Clean(); }
    // Reset drops state and queued events but keeps settings, as the last test here checks, so
    // both switches are put back to true by hand. Without that, a test that turns multi-touch off
    // would change the ones after it.
    static void Clean() {
        InputInjector::Reset();
        Input::SetSimulateMouseWithTouches(true);
        Input::SetMultiTouchEnabled(true);
    }
    static void Frame(float deltaTime = kFrame) { Input::BeginFrame(deltaTime); }
    // Looks a finger up by its id, because its index shifts when an earlier finger leaves. Returns
    // null for a finger that is not on screen; callers dereference the result directly, so they
    // ask just for fingers they have put down.
    static const Touch* Find(int fingerId) {
        for (const Touch& touch : Input::touches()) {
            if (touch.fingerId == fingerId) return &touch;
        }
        return nullptr;
    }
};

// One finger through its whole life, one row per frame.
TEST_F(InputTest, PhaseTableOfOneFingerAcrossFrames) {
    struct Row {
        const char* frame;
        std::function<void()> inject;
        std::optional<TouchPhase> phase;  // nothing: the touch is gone
        Vector2 position;
        Vector2 delta;
    };
    // The rows form one sequence: each starts from the state the row before it left, so they can't
    // be reordered or run alone.
    const Row rows[] = {
        {"down",
         [] {
             InputInjector::TouchDown(3, {100, 200});
         },
         TouchPhase::Began,
         {100, 200},
         {0, 0}},
        {"held still", [] {}, TouchPhase::Stationary, {100, 200}, {0, 0}},
        {"two moves",
         [] {
             // Both moves fall into one frame, which shows the last position. The delta is
             // measured from the previous frame and not from the first move: 110 - 100 = 10 and
             // 190 - 200 = -10.
             InputInjector::TouchMove(3, {104, 201});
             InputInjector::TouchMove(3, {110, 190});
         },
         TouchPhase::Moved,
         {110, 190},
         {10, -10}},
        {"move to the same pixel",
         [] {
             // A move event alone does not make the phase Moved; the position has to differ from
             // the previous frame's.
             InputInjector::TouchMove(3, {110, 190});
         },
         TouchPhase::Stationary,
         {110, 190},
         {0, 0}},
        {"up somewhere else",
         [] {
             // The lift carries its own position, and the ending touch still reports the last
             // stretch: 112 - 110 = 2 and 185 - 190 = -5.
             InputInjector::TouchUp(3, {112, 185});
         },
         TouchPhase::Ended,
         {112, 185},
         {2, -5}},
        {"after the end", [] {}, std::nullopt, {}, {}},
        {"stray events for a lifted finger",
         [] {
             // The finger left in the previous row, so these must neither bring it back nor be
             // kept for a later touch.
             InputInjector::TouchMove(3, {1, 1});
             InputInjector::TouchUp(3, {1, 1});
         },
         std::nullopt,
         {},
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.frame);
        row.inject();
        Frame();
        if (!row.phase) {
            EXPECT_EQ(Input::touchCount(), 0);
            continue;
        }
        // Stops the test here on a wrong count, since GetTouch(0) throws when there is no touch.
        ASSERT_EQ(Input::touchCount(), 1);
        const Touch& touch = Input::GetTouch(0);
        EXPECT_EQ(touch.fingerId, 3);
        EXPECT_EQ(touch.phase, *row.phase);
        EXPECT_EQ(touch.position, row.position);
        EXPECT_EQ(touch.deltaPosition, row.delta);
        EXPECT_EQ(touch.tapCount, 1);
    }
}

// Five events take four frames to show. The move joins the down, so Began already stands at (12,
// 10); the lift at (14, 10) waits for frame 1, the second down for frame 2 and its lift for frame
// 3. Frame 4 is empty. Without the waiting, game code that polls once per frame would miss both
// taps.
TEST_F(InputTest, DownAndUpInOneFrameShowBeganThenEnded) {
    InputInjector::TouchDown(0, {10, 10});
    InputInjector::TouchMove(0, {12, 10});
    InputInjector::TouchUp(0, {14, 10});
    InputInjector::TouchDown(0, {14, 10});  // a second tap in the same frame waits its turn too
    InputInjector::TouchUp(0, {14, 10});
    // What one frame must show. The mouse flags are checked in each row; phase and position are
    // skipped when count is 0, so the last row's values for them are fillers.
    struct Expect {
        int count;
        TouchPhase phase;
        Vector2 position;
        bool mouseDown, mouseHeld, mouseUp;
    };
    const Expect frames[] = {
        {1, TouchPhase::Began, {12, 10}, true, true, false},
        {1, TouchPhase::Ended, {14, 10}, false, false, true},
        {1, TouchPhase::Began, {14, 10}, true, true, false},
        {1, TouchPhase::Ended, {14, 10}, false, false, true},
        {0, TouchPhase::Ended, {}, false, false, false},
    };
    int index = 0;
    for (const Expect& e : frames) {
        SCOPED_TRACE("frame " + std::to_string(index++));
        Frame();
        ASSERT_EQ(Input::touchCount(), e.count);
        if (e.count == 1) {
            EXPECT_EQ(Input::GetTouch(0).phase, e.phase);
            EXPECT_EQ(Input::GetTouch(0).position, e.position);
        }
        EXPECT_EQ(Input::GetMouseButtonDown(0), e.mouseDown);
        EXPECT_EQ(Input::GetMouseButton(0), e.mouseHeld);
        EXPECT_EQ(Input::GetMouseButtonUp(0), e.mouseUp);
    }
}

// The release can't share a frame with its press, or a poll would miss the click. The move to (7,
// 7) comes after the release and is held back with it, so the pointer is not seen ahead of the
// button: frame one ends at (6, 6), frame two at (7, 7).
TEST_F(InputTest, RealMouseButtonsKeepEveryPressAndMoveInStepWithThem) {
    InputInjector::MouseMove({5, 5});
    InputInjector::MouseButton(1, true);
    InputInjector::MouseMove({6, 6});
    InputInjector::MouseButton(1, false);
    InputInjector::MouseMove({7, 7});
    InputInjector::MouseButton(7, true);  // no such button: ignored
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(6, 6, 0));  // the release and what follows wait
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::mousePosition(), Vector3(7, 7, 0));
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonUp(1));
    // Button numbers outside the range read as not pressed instead of throwing, unlike touch
    // indexes.
    EXPECT_FALSE(Input::GetMouseButton(7));
    EXPECT_FALSE(Input::GetMouseButtonDown(-1));
}

TEST_F(InputTest, TwoFingersKeepTheirOrderAndTheirOwnPhases) {
    InputInjector::TouchDown(0, {100, 100});
    Frame();
    InputInjector::TouchDown(1, {300, 300});
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // Finger 0 got no event in this frame, so the arrival of finger 1 must not change its phase.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

    InputInjector::TouchMove(1, {320, 290});
    Frame();
    EXPECT_EQ(Find(0)->phase, TouchPhase::Stationary);
    EXPECT_EQ(Find(1)->phase, TouchPhase::Moved);
    // 320 - 300 = 20 and 290 - 300 = -10, measured from this finger's own last position.
    EXPECT_EQ(Find(1)->deltaPosition, Vector2(20, -10));

    InputInjector::TouchUp(0, {100, 100});
    InputInjector::TouchMove(1, {330, 290});
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);  // the lifted finger is still seen, as Ended
    EXPECT_EQ(Find(0)->phase, TouchPhase::Ended);
    EXPECT_EQ(Find(1)->phase, TouchPhase::Moved);

    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    // With finger 0 gone, finger 1 slides from index 1 to index 0. An index is good for one frame;
    // the finger id is what identifies a touch.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::touches().size(), 1u);
    // One touch is left, so index 0 is the sole valid one; past the end and negative both throw.
    EXPECT_THROW(Input::GetTouch(1), std::out_of_range);
    EXPECT_THROW(Input::GetTouch(-1), std::out_of_range);
}

// A cancel waits behind its down just as a lift does. It carries no position, so the touch keeps
// (50, 60), and the simulated mouse button is released too, so that nothing stays held after a
// cancel.
TEST_F(InputTest, CanceledTouchShowsOnceThenGoes) {
    InputInjector::TouchDown(2, {50, 60});
    InputInjector::TouchCancel(2);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(50, 60));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

// The finger that lands on an empty screen becomes the pointer and keeps that role until it lifts.
// Fingers already down do not inherit it, as the mouse would otherwise jump across the screen
// without a press.
TEST_F(InputTest, FirstFingerDrivesTheMouseAndNoOtherFingerTakesOver) {
    InputInjector::TouchDown(0, {100, 100});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 100, 0));

    InputInjector::TouchDown(1, {400, 400});
    InputInjector::TouchMove(1, {410, 400});
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 100, 0));  // the second finger is not the pointer

    InputInjector::TouchMove(0, {120, 90});
    Frame();
    EXPECT_EQ(Input::mousePosition(), Vector3(120, 90, 0));

    InputInjector::TouchUp(0, {125, 90});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(125, 90, 0));

    // Finger 1 is still down and moving, but the mouse stays where finger 0 lifted, at (125, 90).
    InputInjector::TouchMove(1, {500, 500});
    Frame();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(125, 90, 0));

    // Once the screen is empty, the next finger is the pointer.
    InputInjector::TouchUp(1, {500, 500});
    // Finger 1 shows as Ended in this frame, so finger 5 goes down with no other finger held.
    Frame();
    InputInjector::TouchDown(5, {7, 8});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(7, 8, 0));
}

// If both events landed in one frame, the single simulated button would have to go up and down at
// once. The down of finger 1 is held back instead, so the first frame shows one Ended touch and
// the next a fresh Began with its own mouse press.
TEST_F(InputTest, ANewFingerRightAfterThePointerLiftsWaitsAFrameSoTheMouseSeesBoth) {
    InputInjector::TouchDown(0, {10, 10});
    Frame();
    InputInjector::TouchUp(0, {10, 10});
    InputInjector::TouchDown(1, {60, 60});
    Frame();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(60, 60, 0));
}

TEST_F(InputTest, WithoutMouseSimulationTouchesLeaveTheMouseAlone) {
    // Set before the touch is injected, so that no simulated press is already under way when the
    // switch changes.
    Input::SetSimulateMouseWithTouches(false);
    InputInjector::MouseMove({1, 2});
    InputInjector::TouchDown(0, {100, 100});
    Frame();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    // The position comes from the real MouseMove and not from the touch at (100, 100).
    EXPECT_EQ(Input::mousePosition(), Vector3(1, 2, 0));
}

// While finger 0 is held, the down of finger 1 is dropped and not queued for later. Its move and
// lift then belong to no tracked finger and must leave finger 0 Stationary.
TEST_F(InputTest, WithMultiTouchOffOnlyOneFingerIsTracked) {
    Input::SetMultiTouchEnabled(false);
    InputInjector::TouchDown(0, {10, 10});
    InputInjector::TouchDown(1, {20, 20});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    InputInjector::TouchMove(1, {30, 30});
    InputInjector::TouchUp(1, {30, 30});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

// A touch's deltaTime runs since its last change, not since the last frame. With frames of 0.1 s
// it reads 0 at Began, 0.1 while held, 0.2 at the move, since the held frame did not restart it,
// and 0.1 at the lift.
TEST_F(InputTest, TapCountAndDeltaTime) {
    InputInjector::TouchDown(0, {100, 100});
    Frame(0.1f);
    EXPECT_EQ(Input::GetTouch(0).deltaTime, 0.0f);
    Frame(0.1f);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaTime, 0.1f);  // stationary: time since it began
    InputInjector::TouchMove(0, {101, 100});
    Frame(0.1f);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaTime, 0.2f);
    InputInjector::TouchUp(0, {101, 100});
    Frame(0.1f);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaTime, 0.1f);

    struct Tap {
        const char* name;
        float wait;  // seconds after the previous lift
        Vector2 at;
        int expected;
    };
    // Each tap is judged against the one before it. The first lands (9, -5) from the lift at (101,
    // 100) and counts 2, the next counts 3. Moving 90 along x starts again at 1, and so does the
    // same spot after 0.7 s.
    const Tap taps[] = {
        {"quick and close", 0.2f, {110, 95}, 2},
        {"again", 0.2f, {110, 95}, 3},
        {"too far", 0.2f, {200, 95}, 1},
        {"too late", 0.7f, {200, 95}, 1},
    };
    for (const Tap& tap : taps) {
        SCOPED_TRACE(tap.name);
        Frame(tap.wait);  // the previous touch leaves
        InputInjector::TouchDown(0, tap.at);
        // A step of zero adds nothing to the gap, so the time between lift and new touch is just
        // the wait of the row.
        Frame(0.0f);
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).tapCount, tap.expected);
        InputInjector::TouchUp(0, tap.at);
        Frame(0.05f);
    }
}

// Down and up flags mark the frame of the change, while GetKey holds for as long as the key is
// pressed. A repeated press of a held key raises no second down flag.
TEST_F(InputTest, KeyDownHeldUpFlagsLastOneFrame) {
    InputInjector::Key(KeyCode::Escape, true);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_TRUE(Input::anyKey());
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));

    InputInjector::Key(KeyCode::Escape, true);  // auto-repeat from the window: not a new press
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::anyKeyDown());

    InputInjector::Key(KeyCode::Escape, false);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::anyKey());
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));

    // A tap of a key inside one frame, while another key changes freely alongside.
    InputInjector::Key(KeyCode::Space, true);
    InputInjector::Key(KeyCode::Space, false);
    // Waiting is per key: the release of Space is put off to the next frame, yet this later event
    // of another key still gets into the first one.
    InputInjector::Key(KeyCode::F12, true);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F12));
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::F12));

    // None and Count are no real keys, and asking for them must give false instead of failing.
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
    EXPECT_FALSE(Input::GetKey(KeyCode::Count));
}

// Steps within a frame are summed, 0 + 0.5 and 1 + 2, so quick wheel turns are not lost. The sum
// belongs to one frame and is zero in the next without any event.
TEST_F(InputTest, ScrollAddsUpWithinAFrameAndClearsAfter) {
    InputInjector::Scroll({0, 1});
    InputInjector::Scroll({0.5f, 2});
    Frame();
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0.5f, 3));
    Frame();
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));
}

TEST_F(InputTest, ResetForgetsStateAndQueuedEventsButKeepsSettings) {
    Input::SetMultiTouchEnabled(false);
    InputInjector::TouchDown(0, {10, 10});
    InputInjector::Key(KeyCode::A, true);
    InputInjector::MouseButton(2, true);
    InputInjector::MouseMove({40, 50});
    Frame();
    // Makes sure there is state to forget; otherwise the checks after Reset would pass for
    // nothing.
    ASSERT_TRUE(Input::anyKey());
    // These three stay in the queue, as no frame begins before Reset.
    InputInjector::TouchUp(0, {10, 10});
    InputInjector::Key(KeyCode::B, true);
    InputInjector::Scroll({0, 1});

    InputInjector::Reset();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::anyKey());
    EXPECT_FALSE(Input::GetMouseButton(2));
    EXPECT_EQ(Input::mousePosition(), Vector3(0, 0, 0));
    EXPECT_FALSE(Input::multiTouchEnabled());
    // Events left in the queue would show up in this frame, so this is what proves that Reset
    // dropped them.
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKey(KeyCode::B));
    EXPECT_FALSE(Input::GetMouseButtonUp(2));  // released silently
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::A));
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));
}

}  // namespace
}  // namespace th
