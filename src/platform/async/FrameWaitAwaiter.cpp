/*
 * Starts a task's frame wait and queues it with its resume slot.
 */
#include "platform/async/FrameWaitAwaiter.h"

#include "platform/async/TaskScheduler.h"

namespace th::detail {

void FrameWaitAwaiter::Schedule() {
    wait_.Begin(0);
    TaskScheduler::Add(std::move(wait_), slot());
}

}  // namespace th::detail
