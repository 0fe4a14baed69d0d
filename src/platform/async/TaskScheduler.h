#pragma once

#include <memory>

#include "platform/async/FrameWait.h"

namespace th::detail {

class ResumeSlot;

// Frame waits of suspended tasks, checked in registration order after Update each frame.
class TaskScheduler {
public:
    static void Add(FrameWait wait, std::weak_ptr<ResumeSlot> slot);
    static void RunAfterUpdate();
    // Drops every wait without resuming anyone.
    static void Reset();
};

}  // namespace th::detail
