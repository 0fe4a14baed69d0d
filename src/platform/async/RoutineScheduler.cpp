/*
 * Drives routines through shared records that hold the coroutine frames and the current wait.
 * Start runs a body to its first wait, Suspend stores the waiting frame and its wait, and the two
 * frame passes call Resume on records that are due. Stopping or finishing marks a record and takes
 * it out of the owner index; Compact erases it from the list later, when no pass is walking it.
 * The two counters are kept by hand, so each path that ends a wait or a routine must adjust them
 * once.
 */
#include "platform/async/RoutineScheduler.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/async/Routine.h"
#include "platform/async/RoutineRecord.h"
#include "platform/async/TaskState.h"
#include "platform/core/Component.h"
#include "platform/log/Debug.h"

namespace th::detail {

namespace {

struct RoutineState {
    std::vector<std::shared_ptr<RoutineRecord>> records;  // start order
    // Routines not yet done, by owner. Forget removes the raw pointer here before Compact may free
    // the record.
    std::unordered_map<const Component*, std::vector<RoutineRecord*>> byOwner;
    size_t doneCount = 0;  // records in `records` that are done and not yet compacted away
    size_t endOfFrameWaits = 0;
    uint64_t endOfFramePass = 0;
    int runDepth = 0;  // frame phases being run (compaction waits for the outermost)
};

RoutineState& Routines() {
    static RoutineState state;
    return state;
}

// Restores the promise type that the record's handles have lost; valid only for frames of a
// Routine.
Routine::Handle Typed(coro::coroutine_handle<> h) {
    return Routine::Handle::from_address(h.address());
}

}  // namespace

std::shared_ptr<RoutineRecord> RoutineScheduler::Start(Component* owner, coro::coroutine_handle<> root) {
    RoutineState& s = Routines();
    auto record = std::make_shared<RoutineRecord>();
    record->owner = owner;
    record->ownerHandle = owner->handle();
    record->root = root;
    record->leaf = root;
    Typed(root).promise().SetRecord(record.get());
    // Keeps finished records from piling up between passes: 70 done out of 130 compacts (140 >
    // 130), 70 out of 150 does not.
    if (s.runDepth == 0 && s.doneCount > 64 && s.doneCount * 2 > s.records.size()) Compact();
    s.records.push_back(record);
    s.byOwner[owner].push_back(record.get());
    // The record must be in both lists by now, since the body runs at once and may stop its
    // owner's routines.
    Resume(record.get());
    return record;
}

void RoutineScheduler::Suspend(RoutineRecord* record, coro::coroutine_handle<> frame, FrameWait wait) {
    // The waiting frame may be a nested routine, and resuming has to enter there rather than at
    // the root.
    record->leaf = frame;
    record->wait = std::move(wait);
    record->wait.Begin(Routines().endOfFramePass);
    if (record->wait.kind() == FrameWait::Kind::EndOfFrame) ++Routines().endOfFrameWaits;
}

void RoutineScheduler::Finished(RoutineRecord* record) {
    // Sets only the flag: the body is still in its final suspend, and Resume destroys the frame
    // once control is back.
    record->finished = true;
}

void RoutineScheduler::Resume(RoutineRecord* record) {
    RoutineState& s = Routines();
    // Subtracted before the wait is cleared, as the kind is what tells that it was counted.
    if (record->wait.kind() == FrameWait::Kind::EndOfFrame) --s.endOfFrameWaits;
    record->wait = FrameWait();
    record->running = true;
    record->leaf.resume();
    record->running = false;
    if (record->finished) {
        Routine::Handle root = Typed(record->root);
        if (root.promise().error()) Debug::LogError(TaskStateBase::Describe(root.promise().error()));
        record->root = record->leaf = {};
        bool wasStopped = record->stopped;
        // Stop has already called Forget for a stopped routine; a second call would count it as
        // done twice.
        if (!wasStopped) Forget(record);
        root.destroy();
    } else if (record->stopped) {
        DestroyFrames(record);
    }
}

void RoutineScheduler::DestroyFrames(RoutineRecord* record) {
    if (record->wait.kind() == FrameWait::Kind::EndOfFrame) --Routines().endOfFrameWaits;
    record->wait = FrameWait();
    Routine::Handle frame = Typed(record->leaf);
    // Emptied before any destructor runs, so the record no longer points at frames being freed.
    record->root = record->leaf = {};
    // Innermost first, so a nested routine's RAII runs before its caller's.
    while (frame) {
        // Read before destroy, because the parent handle lives in the promise that is freed with
        // the frame.
        Routine::Handle parent = frame.promise().parent();
        frame.destroy();
        frame = parent;
    }
}

void RoutineScheduler::Forget(RoutineRecord* record) {
    RoutineState& s = Routines();
    ++s.doneCount;
    auto it = s.byOwner.find(record->owner);
    if (it == s.byOwner.end()) return;
    auto& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), record), list.end());
    if (list.empty()) s.byOwner.erase(it);
}

void RoutineScheduler::Stop(RoutineRecord* record) {
    if (!record || record->done()) return;
    record->stopped = true;
    Forget(record);
    // A routine stopping itself (or its owner) keeps running until its next wait.
    if (!record->running) DestroyFrames(record);
}

void RoutineScheduler::StopAll(const Component* owner) {
    auto it = Routines().byOwner.find(owner);
    if (it == Routines().byOwner.end()) return;
    // A copy, because Stop reaches Forget, which shrinks the owner's list and erases it when
    // empty.
    std::vector<RoutineRecord*> list = it->second;
    for (RoutineRecord* r : list)
        Stop(r);
}

size_t RoutineScheduler::runningCount() {
    // Done records stay listed until compaction: 10 records with 3 done give 7.
    return Routines().records.size() - Routines().doneCount;
}

size_t RoutineScheduler::runningCount(const Component* owner) {
    auto it = Routines().byOwner.find(owner);
    return it == Routines().byOwner.end() ? 0 : it->second.size();
}

void RoutineScheduler::RunAfterUpdate() {
    RoutineState& s = Routines();
    if (s.records.empty()) return;
    ++s.runDepth;
    // Routines started while these run wait their first frame anyway: only look at the ones before.
    size_t n = s.records.size();
    for (size_t i = 0; i < n; ++i) {
        // Reached by index, since a resumed routine may start others and make the vector
        // reallocate; runDepth holds off Compact, which would shift the entries.
        RoutineRecord* r = s.records[i].get();
        if (r->done()) continue;
        FrameWait::Kind kind = r->wait.kind();
        if (kind == FrameWait::Kind::None || kind == FrameWait::Kind::EndOfFrame) continue;
        bool due = false;
        // Until and While conditions are game code; a throw ends this routine only, and the pass
        // goes on.
        try {
            due = r->wait.Due();
        } catch (...) {
            Debug::LogError(TaskStateBase::Describe(std::current_exception()));
            Stop(r);
            continue;
        }
        if (!due) continue;
        // Owners go away through the disabled notification; this only guards a missed one.
        if (!r->ownerHandle->object) {
            Stop(r);
            continue;
        }
        Resume(r);
    }
    --s.runDepth;
    if (s.runDepth == 0 && s.doneCount > 0) Compact();
}

void RoutineScheduler::RunEndOfFrame() {
    RoutineState& s = Routines();
    ++s.endOfFramePass;
    if (s.endOfFrameWaits == 0) return;
    ++s.runDepth;
    size_t n = s.records.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineRecord* r = s.records[i].get();
        if (r->done() || r->wait.kind() != FrameWait::Kind::EndOfFrame) continue;
        // Holds back waits begun during this pass: one begun in pass 3 stores 3, is not due while
        // the pass is 3, and ends in pass 4.
        if (!r->wait.DueAtEndOfFrame(s.endOfFramePass)) continue;
        if (!r->ownerHandle->object) {
            Stop(r);
            continue;
        }
        Resume(r);
    }
    --s.runDepth;
    if (s.runDepth == 0 && s.doneCount > 0) Compact();
}

void RoutineScheduler::OnComponentDisabled(Component* component) {
    if (Routines().byOwner.empty()) return;
    StopAll(component);
}

void RoutineScheduler::Compact() {
    RoutineState& s = Routines();
    // A record that is done but still running is kept, because a Resume further up the stack still
    // uses its raw pointer.
    std::erase_if(s.records,
                  [](const std::shared_ptr<RoutineRecord>& r) { return r->done() && !r->running; });
    s.doneCount = 0;
    // Counts the kept ones again, so that a later Compact picks them up.
    for (const auto& r : s.records)
        if (r->done()) ++s.doneCount;
}

void RoutineScheduler::Reset() {
    RoutineState& s = Routines();
    // RAII in a destroyed frame may start or stop routines: take everything out first.
    std::vector<std::shared_ptr<RoutineRecord>> records = std::move(s.records);
    s.records.clear();
    s.byOwner.clear();
    s.doneCount = 0;
    s.endOfFrameWaits = 0;
    for (auto& r : records) {
        if (r->done()) continue;
        // Set before the frames go, so a destructor that calls Stop on this routine returns early.
        r->stopped = true;
        DestroyFrames(r.get());
    }
    // DestroyFrames subtracts each end-of-frame wait from the count zeroed above, wrapping the
    // unsigned value, so it is zeroed again.
    s.endOfFrameWaits = 0;
}

}  // namespace th::detail
