#pragma once

#include <memory>
#include "platform/core/Portable.h"

#include "platform/async/FrameWait.h"
#include "platform/core/Object.h"

namespace th {
class Component;
}

namespace th::detail {

// One started routine: its owner, its chain of frames (root = the started body, leaf = the nested
// routine currently waiting) and what the leaf waits for.
struct RoutineRecord {
    Component* owner = nullptr;
    std::shared_ptr<ObjectHandle> ownerHandle;
    coro::coroutine_handle<> root;
    coro::coroutine_handle<> leaf;
    FrameWait wait;
    bool running = false;
    bool stopped = false;
    bool finished = false;

    bool done() const { return stopped || finished; }
};

}  // namespace th::detail
