#pragma once

#include <functional>
#include "platform/core/Portable.h"

#include "platform/async/FrameWait.h"
#include "platform/async/RoutineScheduler.h"

namespace th {

// What a routine waits for: `co_await WaitForSeconds(0.5)`. Waits end in the after-update phase
// (end-of-frame waits in the end-of-frame phase) and never in the frame they began; a timed wait
// begun at clock reading T ends in the first frame whose reading reaches T + seconds.
class RoutineWait {
public:
    explicit RoutineWait(detail::FrameWait wait) : wait_(std::move(wait)) {}

    // A condition that already holds lets the routine go on without waiting a frame.
    bool await_ready() const { return wait_.conditionMet(); }
    template <class Promise>
    void await_suspend(coro::coroutine_handle<Promise> frame) {
        static_assert(
            requires { Promise::kIsRoutine; }, "routine waits can only be awaited inside a Routine");
        detail::RoutineScheduler::Suspend(frame.promise().record(), frame, std::move(wait_));
    }
    void await_resume() const noexcept {}

private:
    detail::FrameWait wait_;
};

// The next frame (also `co_yield nullptr`).
RoutineWait NextFrame();
// Game seconds: follow the time scale, frozen while it is 0.
RoutineWait WaitForSeconds(double seconds);
// Real seconds of the frame loop, whatever the time scale.
RoutineWait WaitForSecondsRealtime(double seconds);
// Until the condition holds / while it holds; checked at once, then after Update each frame.
RoutineWait WaitUntil(std::function<bool()> condition);
RoutineWait WaitWhile(std::function<bool()> condition);
// The end of the current frame (after LateUpdate and rendering); from the end-of-frame phase
// itself, the end of the next one.
RoutineWait WaitForEndOfFrame();

}  // namespace th
