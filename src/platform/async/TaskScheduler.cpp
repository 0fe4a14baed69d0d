/*
 * Keeps the frame waits of suspended tasks in one list and polls it once per frame. Each pass
 * resumes the tasks whose wait is due, passes on errors thrown by a wait, and carries the rest
 * over to the next frame.
 */
#include "platform/async/TaskScheduler.h"

#include <iterator>
#include <vector>

#include "platform/async/AsyncLoop.h"
#include "platform/async/ResumeSlot.h"

namespace th::detail {

namespace {

struct Entry {
    FrameWait wait;
    std::weak_ptr<ResumeSlot> slot;
};

struct State {
    std::vector<Entry> waits;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

void TaskScheduler::Add(FrameWait wait, std::weak_ptr<ResumeSlot> slot) {
    AsyncLoop::EnsureInstalled();
    S().waits.push_back({std::move(wait), std::move(slot)});
}

void TaskScheduler::RunAfterUpdate() {
    State& s = S();
    if (s.waits.empty()) return;
    // Resumed tasks add new waits to `waits`; those are first checked next frame.
    std::vector<Entry> checking;
    checking.swap(s.waits);
    std::vector<Entry> keep;
    keep.reserve(checking.size());
    for (Entry& e : checking) {
        std::shared_ptr<ResumeSlot> slot = e.slot.lock();
        // The slot is gone or already settled, for instance by its token, so the wait is dropped.
        if (!slot || !slot->pending()) continue;
        bool due = false;
        try {
            due = e.wait.Due();
        } catch (...) {
            // A throwing condition fails only its own task; the other waits are still checked.
            slot->Fail(std::current_exception());
            continue;
        }
        if (due) {
            slot->Resume();
        } else {
            keep.push_back(std::move(e));
        }
    }
    // Older waits go ahead of those added during this pass, which keeps registration order.
    keep.insert(keep.end(), std::make_move_iterator(s.waits.begin()), std::make_move_iterator(s.waits.end()));
    s.waits.swap(keep);
}

void TaskScheduler::Reset() {
    S().waits.clear();
}

}  // namespace th::detail
