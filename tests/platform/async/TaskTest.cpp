/*
 * Checks coroutine tasks against the frame loop: when they start and resume, how results, failures
 * and cancellation reach the awaiter, and what a reset does to those still waiting. As with the
 * routines, helper coroutines write to the shared Events() list while the tests step frames and
 * compare. Many helpers take strings, handles or functions by value because the coroutine frame
 * must hold them across a wait. After each test the fixture also requires that no task frame is
 * left alive.
 */
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "AsyncTestSupport.h"
#include "platform/async/CancellationTokenSource.h"
#include "platform/async/CompletionSource.h"
#include "platform/async/OperationCanceled.h"
#include "platform/async/Routines.h"
#include "platform/async/Task.h"
#include "platform/async/TaskPromiseBase.h"
#include "platform/async/Tasks.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/log/LogCapture.h"
#include "platform/time/Time.h"
#include "support/EngineFixture.h"

using namespace th;
using test::Events;
using test::Guard;
using test::Note;
using Strings = std::vector<std::string>;

namespace {

std::string FrameTag() {
    return std::to_string(Time::frameCount());
}

class TaskTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Events().clear();
    }
    void TearDown() override {
        // The live count below is read only after this call; before it, a test that leaves waits
        // pending would still have their frames counted.
        EngineFixture::TearDown();
        // Every frame is gone after a reset, whatever the test left waiting.
        EXPECT_EQ(detail::TaskPromiseBase::liveCount(), 0u);
    }
};

// Notes its start in the calling frame and gives the sum one frame later.
Task<int> AddNextFrame(int a, int b) {
    Note("add begins " + FrameTag());
    co_await Tasks::NextFrame();
    co_return a + b;
}

// The two additions run one after the other: 1 + 2 = 3 is ready after one frame, and 3 + 10 = 13
// after the next.
Task<int> Chain() {
    int x = co_await AddNextFrame(1, 2);
    Note("first sum " + std::to_string(x) + " at " + FrameTag());
    int y = co_await AddNextFrame(x, 10);
    co_return y;
}

// Calling Chain in frame 1 already runs it into the first addition. Frame 2 delivers 3 and starts
// the second addition in the same frame, and frame 3 completes the task with 13.
TEST_F(TaskTest, StartsEagerlyAndAwaitedTasksGiveTheirResults) {
    Frames(1);
    Task<int> t = Chain();
    EXPECT_EQ(Events(), (Strings{"add begins 1"}));
    EXPECT_FALSE(t.IsCompleted());
    // Asking for the result too early throws instead of waiting; blocking here would keep the
    // frames from advancing.
    EXPECT_THROW(t.Result(), std::logic_error);
    Frames(1);
    EXPECT_EQ(Events(), (Strings{"add begins 1", "first sum 3 at 2", "add begins 2"}));
    Frames(1);
    ASSERT_TRUE(t.IsCompletedSuccessfully());
    EXPECT_EQ(t.Result(), 13);
    // Completed frames are freed even while their Task is still held.
    EXPECT_EQ(detail::TaskPromiseBase::liveCount(), 0u);
}

TEST_F(TaskTest, WaitsResumeInTheAfterUpdatePhaseAfterRoutines) {
    GameObject* go = GameObject::Create("Owner");
    auto* probe = go->AddComponent<test::Probe>();
    probe->noteFrames = true;
    auto task = []() -> Task<void> {
        co_await Tasks::NextFrame();
        Note("task " + FrameTag());
    };
    auto routine = []() -> Routine {
        co_await NextFrame();
        Note("routine " + FrameTag());
    };
    // The task is started before the routine yet must resume after it, which shows that the order
    // comes from the phase and not from who began waiting first.
    task().Forget();
    StartRoutine(probe, routine());
    Frames(1);
    EXPECT_EQ(Events(), (Strings{"Update 1", "routine 1", "task 1", "LateUpdate 1"}));
}

// One row of the delay table; expectedFrames is counted from the frame in which the delay was
// created.
struct DelayCase {
    const char* name;
    int64_t milliseconds;
    DelayKind kind;
    float timeScale;
    int startAfterFrames;
    int64_t expectedFrames;  // -1: still waiting after 600 frames
};

class TaskDelay : public TaskTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(TaskDelay, EndsInTheFirstFrameThatReachesTheDelay) {
    const DelayCase& c = GetParam();
    Time::SetTimeScale(c.timeScale);
    Frames(c.startAfterFrames);
    int64_t startedAt = Time::frameCount();
    Task<void> t = Tasks::Delay(c.milliseconds, c.kind);
    int64_t endedAt = -1;
    // Completion is looked at after each single frame, so endedAt is the first frame in which the
    // task was done. The limit of 600 frames ends the loop for a frozen delay.
    for (int i = 0; i < 600 && endedAt < 0; ++i) {
        Frames(1);
        if (t.IsCompleted()) endedAt = Time::frameCount();
    }
    if (c.expectedFrames < 0) {
        EXPECT_EQ(endedAt, -1);
    } else {
        EXPECT_TRUE(t.IsCompletedSuccessfully());
        EXPECT_EQ(endedAt - startedAt, c.expectedFrames);
    }
}

// At 60 frames a second 500 ms is 30 frames and 2350 ms is 141. Game time at scale 2 covers 500 ms
// in 15 frames and at scale 0 never gets there, while unscaled and real time still advance: 250 ms
// is 15 frames and 500 ms is 30.
INSTANTIATE_TEST_SUITE_P(
    Delays, TaskDelay,
    ::testing::Values(DelayCase{"HalfSecond", 500, DelayKind::GameTime, 1.0f, 0, 30},
                      DelayCase{"HalfSecondLater", 500, DelayKind::GameTime, 1.0f, 37, 30},
                      DelayCase{"Hundredths", 2350, DelayKind::GameTime, 1.0f, 5, 141},
                      DelayCase{"ZeroIsNextFrame", 0, DelayKind::GameTime, 1.0f, 2, 1},
                      DelayCase{"ScaledTwice", 500, DelayKind::GameTime, 2.0f, 0, 15},
                      DelayCase{"FrozenGameTime", 500, DelayKind::GameTime, 0.0f, 0, -1},
                      DelayCase{"UnscaledWhileFrozen", 250, DelayKind::UnscaledTime, 0.0f, 0, 15},
                      DelayCase{"RealWhileFrozen", 500, DelayKind::RealTime, 0.0f, 3, 30}),
    [](const auto& c) { return std::string(c.param.name); });

// A condition that already holds completes the task inside the call, without a frame. The other
// two waits are opposites of each other in wording only: both go on once the flag is true.
TEST_F(TaskTest, WaitUntilGoesOnAtOnceWhenTheConditionHoldsElseChecksEachFrame) {
    bool open = true;
    Task<void> ready = Tasks::WaitUntil([&] { return open; });
    EXPECT_TRUE(ready.IsCompletedSuccessfully());
    open = false;
    Task<void> later = Tasks::WaitUntil([&] { return open; });
    Task<void> whileShut = Tasks::WaitWhile([&] { return !open; });
    Frames(3);
    EXPECT_FALSE(later.IsCompleted());
    // Changing the flag wakes nobody by itself; the waits see it when the next frame checks their
    // conditions.
    open = true;
    Frames(1);
    EXPECT_TRUE(later.IsCompletedSuccessfully());
    EXPECT_TRUE(whileShut.IsCompletedSuccessfully());
}

Task<int> DelayedValue(int ms, int value) {
    co_await Tasks::Delay(ms);
    co_return value;
}

// The text is a by-value parameter, so the coroutine frame owns it until the delay is over.
Task<std::string> DelayedText(int ms, std::string text) {
    co_await Tasks::Delay(ms);
    co_return text;
}

Task<int> FailsAfter(int ms, std::string what) {
    co_await Tasks::Delay(ms);
    throw std::runtime_error(what);
}

// The vector's tasks finish in the order 3, 1, 2, but the results stay in argument order. After 29
// frames only the 500 ms task is open, so the pair (12 frames) and the void tasks (6 frames) are
// done; frame 30 completes the vector.
TEST_F(TaskTest, WhenAllEndsWithTheLastTaskAndKeepsArgumentOrder) {
    std::vector<Task<int>> tasks;
    tasks.push_back(DelayedValue(100, 1));  // 6 frames
    tasks.push_back(DelayedValue(500, 2));  // 30 frames
    tasks.push_back(DelayedValue(50, 3));   // 3 frames
    Task<std::vector<int>> all = Tasks::WhenAll(tasks);
    // Tasks of different result types are joined into a tuple, again in argument order.
    Task<std::tuple<int, std::string>> pair = Tasks::WhenAll(DelayedValue(200, 7), DelayedText(100, "sofa"));
    Task<void> voids = Tasks::WhenAll(Tasks::Delay(100), Tasks::NextFrame());
    // With nothing to wait for, the joined task is complete on return.
    Task<std::vector<int>> none = Tasks::WhenAll(std::vector<Task<int>>{});
    EXPECT_TRUE(none.IsCompletedSuccessfully());

    Frames(29);
    EXPECT_FALSE(all.IsCompleted());
    EXPECT_TRUE(voids.IsCompletedSuccessfully());
    EXPECT_EQ(pair.Result(), std::make_tuple(7, std::string("sofa")));
    Frames(1);
    ASSERT_TRUE(all.IsCompletedSuccessfully());
    EXPECT_EQ(all.Result(), (std::vector<int>{1, 2, 3}));
}

// "third" fails in frame 6 and "second" in frame 12, yet the joined task stays open until the slow
// success in frame 30. It then rethrows "second": the first failure is the first by argument
// position, not by time.
TEST_F(TaskTest, WhenAllFailsWithTheFirstFailureOnlyOnceEveryTaskEnded) {
    LogCapture log;
    std::vector<Task<int>> tasks{DelayedValue(500, 1), FailsAfter(200, "second"), FailsAfter(100, "third")};
    Task<std::vector<int>> all = Tasks::WhenAll(tasks);
    Frames(29);
    EXPECT_FALSE(all.IsCompleted());
    Frames(1);
    ASSERT_TRUE(all.IsFaulted());
    try {
        all.Result();
        ADD_FAILURE() << "Result of a failed task must throw";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "second");
    }
    // All handles to the failed tasks are dropped while the log is still captured, since a failure
    // nobody observed is reported when its last handle goes.
    tasks.clear();
    all = {};
    EXPECT_TRUE(log.messages(LogLevel::Error).empty());  // reported through WhenAll, not as unobserved
}

// Notes what it received and rethrows, so its own task ends the same way as the source: with a
// result, a fault or a cancellation.
Task<std::string> AwaitSource(Task<std::string> source) {
    try {
        std::string v = co_await source;
        Note("got " + v);
        co_return v;
    } catch (const std::exception& e) {
        Note(std::string("caught ") + e.what());
        throw;
    }
}

// No frame is stepped in this test, so each note can only have been written during the TrySet call
// before it.
TEST_F(TaskTest, CompletionSourceResumesAwaitersInsideTheSetCall) {
    CompletionSource<std::string> ok;
    CompletionSource<std::string> bad;
    CompletionSource<std::string> canceled;
    Task<std::string> a = AwaitSource(ok.task());
    Task<std::string> b = AwaitSource(bad.task());
    Task<std::string> c = AwaitSource(canceled.task());
    EXPECT_TRUE(Events().empty());

    EXPECT_TRUE(ok.TrySetResult("lamp"));
    EXPECT_EQ(Events(), (Strings{"got lamp"}));
    // The first outcome is final: later attempts return false and leave the result as "lamp".
    EXPECT_FALSE(ok.TrySetResult("again"));
    EXPECT_FALSE(ok.TrySetCanceled());
    EXPECT_EQ(a.Result(), "lamp");

    EXPECT_TRUE(bad.TrySetException(std::runtime_error("bundle missing")));
    EXPECT_EQ(Events().back(), "caught bundle missing");
    EXPECT_TRUE(b.IsFaulted());
    EXPECT_THROW(b.Result(), std::runtime_error);

    EXPECT_TRUE(canceled.TrySetCanceled());
    EXPECT_EQ(Events().back(), "caught The operation was canceled");
    // Cancellation is a state of its own and doesn't count as a fault, although Result throws for
    // both.
    EXPECT_TRUE(c.IsCanceled());
    EXPECT_FALSE(c.IsFaulted());
    EXPECT_THROW(c.Result(), OperationCanceled);
}

struct CancelCase {
    const char* name;
    // Starts the wait under test with the given token. It's called twice: once with a live token
    // and once with a cancelled one.
    std::function<Task<void>(CancellationToken)> wait;
};

class TaskCancel : public TaskTest, public ::testing::WithParamInterface<CancelCase> {};

// The function is held by value in this frame, so it lives as long as the wait it started.
// Cancellation leaves through the co_await as an exception, which runs the guard and skips the
// last note.
Task<void> GuardedWait(std::function<Task<void>(CancellationToken)> wait, CancellationToken token) {
    Guard g("waiting task");
    co_await wait(token);
    Note("never");
}

// The guard's note must be there right after Cancel, with no frame between. The 40 frames that
// follow are more than the 30 a 500 ms delay needs, so a timer left behind would have fired by
// then.
TEST_P(TaskCancel, CancellingEndsTheWaitAtOnceWithOperationCanceled) {
    CancellationTokenSource cts;
    Task<void> t = GuardedWait(GetParam().wait, cts.Token());
    Frames(2);
    EXPECT_FALSE(t.IsCompleted());
    cts.Cancel();
    EXPECT_TRUE(t.IsCanceled());
    EXPECT_EQ(Events(), (Strings{"~waiting task"}));
    Frames(40);
    EXPECT_EQ(Events().size(), 1u);

    // A token that is already cancelled ends the wait without suspending.
    Task<void> late = GetParam().wait(cts.Token());
    // No frame has run since the call, so the wait must have seen the cancelled token on entry.
    EXPECT_TRUE(late.IsCanceled());
}

INSTANTIATE_TEST_SUITE_P(
    Waits, TaskCancel,
    ::testing::Values(
        CancelCase{"NextFrame",
                   [](CancellationToken token) -> Task<void> {
                       // A single NextFrame would finish before the test cancels after two frames;
                       // the loop keeps a wait pending.
                       for (;;)
                           co_await Tasks::NextFrame(token);
                   }},
        CancelCase{"Delay",
                   [](CancellationToken token) { return Tasks::Delay(500, DelayKind::GameTime, token); }},
        CancelCase{"RealTimeDelay",
                   [](CancellationToken token) { return Tasks::Delay(500, DelayKind::RealTime, token); }},
        CancelCase{"WaitUntil",
                   [](CancellationToken token) { return Tasks::WaitUntil([] { return false; }, token); }},
        CancelCase{"SceneLoad",
                   [](CancellationToken token) -> Task<void> {
                       SceneManager::RegisterScene({"Home", "Scenes/Home", [](Scene) { return true; }});
                       auto op = SceneManager::LoadSceneAsync("Home");
                       // Holding back activation keeps the load unfinished, so the wait can end
                       // only through the token.
                       op->SetAllowSceneActivation(false);
                       co_await Tasks::WaitFor(op, token);
                   }}),
    [](const auto& c) { return std::string(c.param.name); });

Task<void> RecoversFromCancel(CancellationToken token) {
    try {
        co_await Tasks::Delay(1000, token);
    } catch (const OperationCanceled&) {
        Note("cancel handled " + FrameTag());
    }
    // This wait takes no token, so the earlier cancellation can't end it.
    co_await Tasks::NextFrame();
    Note("goes on " + FrameTag());
}

// The handler runs inside the first Cancel, in frame 3, and the task goes on to complete normally
// in frame 4. The second Cancel must neither call the registered callback again nor disturb the
// recovered task.
TEST_F(TaskTest, ATaskCanCatchCancellationAndGoOn) {
    CancellationTokenSource cts;
    int calls = 0;
    CancellationRegistration reg = cts.Token().Register([&] { ++calls; });
    Task<void> t = RecoversFromCancel(cts.Token());
    Frames(3);
    cts.Cancel();
    cts.Cancel();
    EXPECT_EQ(calls, 1);
    Frames(1);
    EXPECT_EQ(Events(), (Strings{"cancel handled 3", "goes on 4"}));
    EXPECT_TRUE(t.IsCompletedSuccessfully());
}

Task<void> FailsNextFrame(std::string what) {
    co_await Tasks::NextFrame();
    throw std::runtime_error(what);
}

Task<void> AwaitsFailure() {
    try {
        co_await FailsNextFrame("handled by the awaiter");
    } catch (const std::runtime_error& e) {
        Note(std::string("awaiter caught ") + e.what());
    }
}

// Counts only after a wait has ended, so three frames give exactly 3. It never completes on its
// own.
Task<void> Ticks(int* n) {
    for (;;) {
        co_await Tasks::NextFrame();
        ++*n;
    }
}

// Of the forgotten tasks only the one whose failure nobody handles is logged. AwaitsFailure
// catches its failure itself, the cancelled delay is no failure, and the endless Ticks shows that
// the frames keep running after an error.
TEST_F(TaskTest, ForgottenFailureIsLoggedAndTheLoopGoesOn) {
    LogCapture log;
    int ticks = 0;
    Ticks(&ticks).Forget();
    FailsNextFrame("asset 'Room/Kitchen' missing").Forget();
    AwaitsFailure().Forget();
    CancellationTokenSource cts;
    Tasks::Delay(1000, cts.Token()).Forget();
    cts.Cancel();  // cancellation is not a failure: nothing logged
    Frames(3);
    EXPECT_EQ(log.messages(LogLevel::Error), (Strings{"asset 'Room/Kitchen' missing"}));
    EXPECT_EQ(Events(), (Strings{"awaiter caught handled by the awaiter"}));
    EXPECT_EQ(ticks, 3);

    // A failure nobody awaited or forgot is logged when its last handle goes.
    log.Clear();
    {
        // The inner scope decides when the last handle goes: the log is still empty while this
        // task is held and gets its entry at the closing brace.
        Task<void> dropped = FailsNextFrame("unobserved");
        Frames(1);
        EXPECT_TRUE(dropped.IsFaulted());
        EXPECT_TRUE(log.messages().empty());
    }
    EXPECT_EQ(log.messages(LogLevel::Error), (Strings{"unobserved"}));
}

// Progress stops at 0.9 until activation is allowed after frame 5. Frame 6 runs the scene's
// callback before it resumes the waiting task, which is why the manager can be found. Loading the
// unknown scene gives an invalid Scene without costing another frame.
TEST_F(TaskTest, AwaitingASceneLoadResumesWhenTheSceneIsActivated) {
    SceneManager::RegisterScene({"Home", "Scenes/Home", [](Scene) {
                                     GameObject::Create("HomeManager");
                                     return true;
                                 }});
    std::shared_ptr<AsyncOperation> op = SceneManager::LoadSceneAsync("Home");
    op->SetAllowSceneActivation(false);
    // The operation is a parameter and not a capture, so the coroutine frame holds its own share
    // of it during the wait.
    auto flow = [](std::shared_ptr<AsyncOperation> load) -> Task<std::string> {
        Scene s = co_await load;
        Note("loaded " + s.name() + " " + FrameTag() +
             (GameObject::Find("HomeManager") ? " with manager" : ""));
        Scene missing = co_await SceneManager::LoadSceneAsync("Nowhere");
        co_return missing.IsValid() ? "valid" : "invalid";
    };
    LogCapture log;
    Task<std::string> t = flow(op);
    Frames(5);
    EXPECT_FALSE(t.IsCompleted());
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    op->SetAllowSceneActivation(true);
    Frames(1);
    EXPECT_EQ(Events(), (Strings{"loaded Home 6 with manager"}));
    ASSERT_TRUE(t.IsCompletedSuccessfully());
    EXPECT_EQ(t.Result(), "invalid");
}

// The guard carries the caller's name, so the test can tell which of several such frames was
// destroyed.
Task<void> PendingForever(Task<int> inner, std::string name) {
    Guard g(name);
    co_await inner;
}

// Cancels a token as its frame is destroyed: code that runs during a reset must not wake anyone.
struct CancelOnExit {
    // Used in the destructor, so the source must outlive the coroutine frame that holds this
    // object.
    CancellationTokenSource* source;
    ~CancelOnExit() { source->Cancel(); }
};

Task<void> CancelsWhenDestroyed(CancellationTokenSource* source) {
    // Declared before the wait so that it lives in the suspended frame and cancels when that frame
    // is destroyed. The delay is 600 frames long and isn't reached.
    CancelOnExit exit{source};
    co_await Tasks::Delay(10000);
}

// Waits on the token that another frame cancels during the reset. Were it resumed then, its
// handler would leave an extra note and the comparison would fail.
Task<void> NotesIfWoken(CancellationToken token) {
    Guard g("woken check");
    try {
        co_await Tasks::Delay(10000, token);
    } catch (const OperationCanceled&) {
        Note("resumed during reset");
    }
}

TEST_F(TaskTest, ResetDestroysPendingTasksWithoutResumingThem) {
    // Held by pointer so the test can destroy the source itself at the end, after the task frames
    // that waited on it are gone.
    auto source = std::make_unique<CompletionSource<int>>();
    CancellationTokenSource cts;
    SceneManager::RegisterScene({"Home", "Scenes/Home", [](Scene) { return true; }});
    auto op = SceneManager::LoadSceneAsync("Home");
    op->SetAllowSceneActivation(false);
    auto sceneWait = [](std::shared_ptr<AsyncOperation> o) -> Task<void> {
        Guard g("scene");
        co_await o;
    };

    Task<void> a = PendingForever(source->task(), "source");
    Task<void> b = PendingForever(DelayedValue(10000, 1), "delay");
    Task<void> c =
        Tasks::WhenAll(PendingForever(source->task(), "when all"), Tasks::Delay(10000, cts.Token()));
    Task<void> d = sceneWait(op);
    CancellationTokenSource resetCancels;
    Task<void> e = NotesIfWoken(resetCancels.Token());
    CancelsWhenDestroyed(&resetCancels).Forget();
    Frames(2);
    EXPECT_GT(detail::TaskPromiseBase::liveCount(), 0u);
    EXPECT_TRUE(Events().empty());

    Engine::Reset();
    EXPECT_EQ(detail::TaskPromiseBase::liveCount(), 0u);
    // A sorted copy is compared, because the order in which a reset destroys unrelated tasks isn't
    // fixed by this test.
    std::vector<std::string> destroyed = Events();
    std::sort(destroyed.begin(), destroyed.end());
    EXPECT_EQ(destroyed, (Strings{"~delay", "~scene", "~source", "~when all", "~woken check"}));
    // The handles outlive the frames and must report an end, not stay pending forever.
    EXPECT_TRUE(a.IsCanceled());
    EXPECT_TRUE(c.IsCanceled());

    // Late wakers find nothing to resume.
    source->TrySetResult(5);
    cts.Cancel();
    op->SetAllowSceneActivation(true);
    op->Finish();
    source.reset();
    Frames(3);
    // Five notes are the five guards. The result, the cancel, the finished load and the source's
    // destruction added none, so nothing was resumed.
    EXPECT_EQ(Events().size(), 5u);
}

}  // namespace
