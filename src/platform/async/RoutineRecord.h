#pragma once

#include <coroutine>
#include <memory>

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
    std::coroutine_handle<> root;
    std::coroutine_handle<> leaf;
    FrameWait wait;
    bool running = false;
    bool stopped = false;
    bool finished = false;

    bool done() const { return stopped || finished; }
};

}  // namespace th::detail
