/*
 * Checks when routines run, wait, nest, stop and fail as the frame loop advances. Small coroutines
 * write to the shared Events() list, mostly tagged with the frame number, and the tests step the
 * engine with Frames(n) and compare the list with the exact expected order. The fixture empties
 * that list and creates one owner before each test. Timed waits and ways of stopping are
 * table-driven: one test body runs for each row, so a new case is usually just a new row.
 */
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "AsyncTestSupport.h"
#include "platform/async/Routines.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/LogCapture.h"
#include "platform/time/Time.h"
#include "support/EngineFixture.h"

using namespace th;
using test::Events;
using test::Guard;
using test::Note;
using test::Probe;
using Strings = std::vector<std::string>;

namespace {

std::string Frame() {
    return std::to_string(Time::frameCount());
}

class RoutineTest : public test::EngineFixture {
protected:
    // Events() is a static list shared by all tests in the program; without the clear, notes left
    // by an earlier test would appear in this one's comparisons.
    void SetUp() override {
        EngineFixture::SetUp();
        Events().clear();
        go = GameObject::Create("Owner");
        owner = go->AddComponent<Probe>();
    }

    GameObject* go = nullptr;
    // Not owned by the fixture. A test that destroys the owner must not use this pointer
    // afterwards.
    Probe* owner = nullptr;
};

Routine Child() {
    Note("child begins " + Frame());
    co_await NextFrame();
    Note("child ends " + Frame());
}

// Awaiting the child costs no frame of its own: the parent goes on in the frame in which the child
// ends. The co_yield of nullptr then waits one frame more.
Routine Parent() {
    Note("parent begins " + Frame());
    co_await Child();
    Note("parent after child " + Frame());
    co_yield nullptr;
    Note("parent ends " + Frame());
}

// StartRoutine runs the parent and the child at once, in frame 2, up to the child's NextFrame.
// Frame 3 finishes the child and takes the parent to its co_yield, and frame 4 ends the parent.
TEST_F(RoutineTest, StartRunsToFirstWaitAndNestedRoutinesRunToCompletionFirst) {
    Frames(2);
    RoutineHandle h = StartRoutine(owner, Parent());
    EXPECT_EQ(Events(), (Strings{"parent begins 2", "child begins 2"}));
    EXPECT_TRUE(h.isRunning());
    Frames(1);
    EXPECT_EQ(Events(),
              (Strings{"parent begins 2", "child begins 2", "child ends 3", "parent after child 3"}));
    Frames(1);
    EXPECT_EQ(Events().back(), "parent ends 4");
    EXPECT_FALSE(h.isRunning());
    EXPECT_EQ(Routines::runningCount(), 0u);
}

// The gate is taken by value, so the coroutine frame keeps its own copy across the waits. What the
// gate itself captures by reference must still outlive the routine.
Routine Phases(std::function<bool()> gate) {
    co_await NextFrame();
    Note("next frame " + Frame());
    co_await WaitForEndOfFrame();
    Note("end of frame " + Frame());
    co_await WaitForEndOfFrame();
    Note("end of frame " + Frame());
    co_await WaitUntil(gate);
    Note("until " + Frame());
    co_await WaitWhile([&] { return !gate(); });  // already over: goes straight on
    Note("while " + Frame());
}

// The routine starts after frame 1, so NextFrame ends in frame 2, between Update and LateUpdate.
// The second end-of-frame wait begins at the end of frame 2 and therefore ends in frame 3, not at
// once. The gate is still shut in frame 4; it opens after that frame and is noticed in frame 5,
// where WaitWhile adds no delay.
TEST_F(RoutineTest, WaitsResumeAfterUpdateAndEndOfFrameWaitsAtTheEndOfTheFrame) {
    bool open = false;
    owner->noteFrames = true;
    Frames(1);
    StartRoutine(owner, Phases([&] { return open; }));
    Frames(3);
    open = true;
    Frames(1);
    EXPECT_EQ(Events(), (Strings{"Update 1", "LateUpdate 1", "Update 2", "next frame 2", "LateUpdate 2",
                                 "end of frame 2", "Update 3", "LateUpdate 3", "end of frame 3", "Update 4",
                                 "LateUpdate 4", "Update 5", "until 5", "while 5", "LateUpdate 5"}));
}

// One row of the wait table. expectedFrames counts from the frame in which the routine started,
// not from the start of the run, so rows with different startAfterFrames can expect the same
// number.
struct TimedCase {
    const char* name;
    bool realtime;
    double seconds;
    float timeScale;
    int startAfterFrames;
    bool startInUpdate;
    int64_t expectedFrames;  // -1: still waiting after 600 frames
};

class RoutineTimedWait : public RoutineTest, public ::testing::WithParamInterface<TimedCase> {};

// Reports through a pointer to the test's local, which stays at -1 for as long as the wait is
// pending.
Routine WaitThenNote(bool realtime, double seconds, int64_t* resumedAt) {
    if (realtime) {
        co_await WaitForSecondsRealtime(seconds);
    } else {
        co_await WaitForSeconds(seconds);
    }
    *resumedAt = Time::frameCount();
}

TEST_P(RoutineTimedWait, ResumesInTheFirstFrameThatReachesTheWaitOnTheFixedClock) {
    const TimedCase& c = GetParam();
    Time::SetTimeScale(c.timeScale);
    Frames(c.startAfterFrames);
    int64_t startedAt = -1;
    int64_t resumedAt = -1;
    if (c.startInUpdate) {
        // Update runs every frame, so the startedAt check lets only the first call start a
        // routine. With startAfterFrames 7 that is the Update of frame 8, stepped by the loop
        // below.
        owner->onUpdate = [&](Probe& p) {
            if (startedAt >= 0) return;
            startedAt = Time::frameCount();
            StartRoutine(&p, WaitThenNote(c.realtime, c.seconds, &resumedAt));
        };
    } else {
        startedAt = Time::frameCount();
        StartRoutine(owner, WaitThenNote(c.realtime, c.seconds, &resumedAt));
    }
    // The loop stops at the first frame that sets resumedAt; the limit of 600 frames is what ends
    // it for a wait that never finishes.
    for (int i = 0; i < 600 && resumedAt < 0; ++i)
        Frames(1);
    if (c.expectedFrames < 0) {
        EXPECT_EQ(resumedAt, -1);
    } else {
        EXPECT_EQ(resumedAt - startedAt, c.expectedFrames);
    }
}

// At 60 frames a second 0.5 s is 30 frames and 2.35 s is 141, where a rounding error in the clock
// could give 142. A time scale of 0.5 adds half as much per frame, so 0.5 s takes 60. Realtime
// waits ignore the scale: 0.25 s is 15 frames even at double speed. A wait of zero still takes one
// frame.
INSTANTIATE_TEST_SUITE_P(
    Waits, RoutineTimedWait,
    ::testing::Values(TimedCase{"HalfSecondIs30Frames", false, 0.5, 1.0f, 0, false, 30},
                      TimedCase{"HalfSecondFromUpdateOfFrame7", false, 0.5, 1.0f, 7, true, 30},
                      TimedCase{"HalfSecondLateInTheRun", false, 0.5, 1.0f, 4001, false, 30},
                      TimedCase{"OneFrameLength", false, 1.0 / 60.0, 1.0f, 3, false, 1},
                      TimedCase{"ZeroWaitsOneFrame", false, 0.0, 1.0f, 3, false, 1},
                      TimedCase{"Hundredths", false, 2.35, 1.0f, 11, true, 141},
                      TimedCase{"HalfTimeScaleDoubles", false, 0.5, 0.5f, 0, false, 60},
                      TimedCase{"TimeScaleZeroFreezesScaled", false, 0.5, 0.0f, 0, false, -1},
                      TimedCase{"RealtimeIgnoresTimeScaleZero", true, 0.5, 0.0f, 0, false, 30},
                      TimedCase{"RealtimeIgnoresFastTime", true, 0.25, 2.0f, 5, true, 15}),
    [](const auto& c) { return std::string(c.param.name); });

// Counts before it waits, so the start itself gives one tick and each frame one more. It has no
// end of its own; only a stop or a reset makes the guard note "~inner".
Routine Inner(int* ticks) {
    Guard g("inner");
    for (;;) {
        ++*ticks;
        co_await NextFrame();
    }
}

// Its guard and the one in Inner together show the order in which nested frames are destroyed.
Routine Outer(int* ticks) {
    Guard g("outer");
    co_await Inner(ticks);
}

struct StopCase {
    const char* name;
    // Gets both the owner and the handle, so a row can stop the routine by either one.
    std::function<void(Probe*, const RoutineHandle&)> stop;
    std::function<void(Probe*)> reenable;  // may be empty
    bool takesEffectAtFrameEnd;
};

class RoutineStop : public RoutineTest, public ::testing::WithParamInterface<StopCase> {};

// One tick at the start and two frames give 3 ticks. The bystander runs the same Inner on another
// object and must go on: three more frames bring it to 6, or 7 when the stop waits for the frame's
// end. It is also the one routine still counted as running at the end.
TEST_P(RoutineStop, DestroysTheFramesInnermostFirstAndNeverResumes) {
    const StopCase& c = GetParam();
    GameObject* other = GameObject::Create("Other");
    Probe* bystander = other->AddComponent<Probe>();
    int ticks = 0;
    int bystanderTicks = 0;
    RoutineHandle h = StartRoutine(owner, Outer(&ticks));
    StartRoutine(bystander, Inner(&bystanderTicks));
    Frames(2);
    ASSERT_EQ(ticks, 3);
    Events().clear();

    // Without a deferred stop the guards must already have noted their end when this call returns,
    // since no frame is stepped before the comparison.
    c.stop(owner, h);
    if (c.takesEffectAtFrameEnd) {
        EXPECT_TRUE(Events().empty());
        Frames(1);  // it still runs in that frame
    }
    EXPECT_EQ(Events(), (Strings{"~inner", "~outer"}));
    EXPECT_FALSE(h.isRunning());
    // Switching the owner on again must not revive the routine. The rows that destroy the owner
    // leave this empty, because the pointer is no longer usable.
    if (c.reenable) c.reenable(owner);
    Frames(3);
    EXPECT_EQ(ticks, 3 + (c.takesEffectAtFrameEnd ? 1 : 0));
    EXPECT_EQ(bystanderTicks, 6 + (c.takesEffectAtFrameEnd ? 1 : 0));
    EXPECT_EQ(Routines::runningCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, RoutineStop,
    ::testing::Values(
        StopCase{"ByHandle", [](Probe*, const RoutineHandle& h) { StopRoutine(h); }, {}, false},
        StopCase{"AllOfOwner", [](Probe* p, const RoutineHandle&) { StopAllRoutines(p); }, {}, false},
        StopCase{"OwnerDisabled", [](Probe* p, const RoutineHandle&) { p->SetEnabled(false); },
                 [](Probe* p) { p->SetEnabled(true); }, false},
        StopCase{"ObjectDeactivated",
                 [](Probe* p, const RoutineHandle&) { p->gameObject()->SetActive(false); },
                 [](Probe* p) { p->gameObject()->SetActive(true); }, false},
        StopCase{"ParentDeactivated",
                 [](Probe* p, const RoutineHandle&) {
                     // Only the parent is switched off here, so the routine must also stop when
                     // its owner becomes inactive through the hierarchy.
                     GameObject* parent = GameObject::Create("Parent");
                     p->transform()->SetParent(parent->transform());
                     parent->SetActive(false);
                 },
                 [](Probe* p) { p->transform()->parent()->gameObject()->SetActive(true); }, false},
        StopCase{"OwnerDestroyedImmediately",
                 [](Probe* p, const RoutineHandle&) { Object::DestroyImmediate(p); },
                 {},
                 false},
        StopCase{"ObjectDestroyedAtFrameEnd",
                 [](Probe* p, const RoutineHandle&) { Object::Destroy(p->gameObject()); },
                 {},
                 true}),
    [](const auto& c) { return std::string(c.param.name); });

Routine SwitchesOwnerOff(Probe* p) {
    Guard g("body");
    Note("before");
    p->SetEnabled(false);
    Note("after");  // a routine stopped from inside goes on to its next wait
    co_await NextFrame();
    Note("never");
}

// Everything happens inside StartRoutine: the body disables its owner, still notes "after", and is
// destroyed when it reaches NextFrame. The returned handle is therefore already finished, and
// enabling the owner later adds no fourth note.
TEST_F(RoutineTest, StoppingItselfTakesEffectAtTheNextWait) {
    RoutineHandle h = StartRoutine(owner, SwitchesOwnerOff(owner));
    EXPECT_EQ(Events(), (Strings{"before", "after", "~body"}));
    EXPECT_FALSE(h.isRunning());
    owner->SetEnabled(true);
    Frames(2);
    EXPECT_EQ(Events().size(), 3u);
}

// If the body were entered at all it would leave "ran" and "~never", so an empty event list proves
// that it wasn't.
Routine Never() {
    Guard g("never");
    Note("ran");
    co_return;
}

TEST_F(RoutineTest, StartOnAnOwnerThatIsNotActiveAndEnabledLogsAndDoesNotRun) {
    LogCapture log;
    owner->SetEnabled(false);
    RoutineHandle disabled = StartRoutine(owner, Never());
    // The component is enabled again before the object is deactivated, so that each start is
    // refused for one reason only and gets that reason's message.
    owner->SetEnabled(true);
    go->SetActive(false);
    RoutineHandle inactive = StartRoutine(owner, Never());
    RoutineHandle none = StartRoutine(nullptr, Never());

    EXPECT_TRUE(Events().empty());
    EXPECT_FALSE(disabled.isRunning());
    EXPECT_FALSE(inactive.isRunning());
    EXPECT_FALSE(none.isRunning());
    EXPECT_EQ(log.messages(LogLevel::Error),
              (Strings{"Routine couldn't be started because its component on 'Owner' is disabled",
                       "Routine couldn't be started because the game object 'Owner' is inactive",
                       "Routine couldn't be started because it has no owner"}));
}

// Only the pointer is kept across the wait, so the text must outlive the routine; the callers pass
// literals.
Routine Throws(const char* what) {
    co_await NextFrame();
    throw std::runtime_error(what);
}

Routine CatchesNested() {
    try {
        co_await Throws("nested failure");
    } catch (const std::exception& e) {
        Note(std::string("caught ") + e.what());
    }
    co_await Throws("uncaught failure");
    Note("never");
}

// The first nested failure comes in frame 1 and is caught, and the second nested routine starts in
// that same frame. It fails in frame 2 with no handler around it, so it's logged and the last note
// is never reached.
TEST_F(RoutineTest, NestedFailureRethrowsInTheCallerAndAnUncaughtOneIsLoggedAndEndsTheRoutine) {
    LogCapture log;
    RoutineHandle h = StartRoutine(owner, CatchesNested());
    Frames(2);
    EXPECT_EQ(Events(), (Strings{"caught nested failure"}));
    EXPECT_EQ(log.messages(LogLevel::Error), (Strings{"uncaught failure"}));
    EXPECT_FALSE(h.isRunning());
    Frames(1);  // the loop goes on
}

TEST_F(RoutineTest, ResetDestroysSuspendedRoutinesWithoutResumingThem) {
    int ticks = 0;
    RoutineHandle h = StartRoutine(owner, Outer(&ticks));
    // Drops what was noted so far, so the list holds only what the reset causes. The single tick
    // comes from the start, and the frames after the reset must not add to it.
    Events().clear();
    Engine::Reset();
    EXPECT_EQ(Events(), (Strings{"~inner", "~outer"}));
    EXPECT_FALSE(h.isRunning());
    Frames(2);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(Routines::runningCount(), 0u);
}

}  // namespace
