/*
 * Places tweens and callbacks on a timeline and plays them. The placement calls fill the item list
 * and keep duration equal to length_, until the sequence starts or is nested itself. From then on
 * Render turns a loop number and a fraction into a time, RenderRange visits the items between the
 * last time and the new one, and Seek moves one child. The cursor pair remembers where the last
 * render ended, so callbacks fire for the stretch just crossed. Dead children stay in the list and
 * are skipped.
 */
#include "platform/tween/SequenceCore.h"

#include <algorithm>
#include <string>

#include "platform/log/Debug.h"

namespace th::detail {

namespace {
// A frame never walks through more loops than this one by one; beyond it the timeline jumps.
constexpr int kMaxLoopsPerFrame = 256;
}  // namespace

// A dead sequence refuses silently, the other cases with a warning. A nested one is closed because
// its parent measured its length when it was inserted.
bool SequenceCore::Locked(const char* what) const {
    if (!alive_) return true;
    if (started() || nested()) {
        Debug::LogWarning(std::string("Sequence.") + what +
                          ": the sequence already started or sits in another sequence; ignored");
        return true;
    }
    return false;
}

bool SequenceCore::Insert(double at, const std::shared_ptr<TweenCore>& tween, const char* what) {
    if (Locked(what)) return false;
    if (!tween || !tween->alive() || tween.get() == this) {
        Debug::LogWarning(std::string("Sequence.") + what + ": not a live tween; ignored");
        return false;
    }
    // A clock that has advanced is enough to refuse a tween, even if it has not started.
    if (tween->nested() || tween->started() || tween->clockSeconds() > 0.0) {
        Debug::LogWarning(std::string("Sequence.") + what +
                          ": the tween already plays on its own or in a sequence; ignored");
        return false;
    }
    // Must come before fullDuration() is read below, so the length is worked out from a single
    // loop.
    if (tween->loops < 0) {
        Debug::LogWarning(std::string("Sequence.") + what + ": endless loops inside a sequence play once");
        tween->loops = 1;
    }
    at = std::max(0.0, at);
    tween->MarkNested();
    items_.push_back({at, tween, nullptr});
    lastStart_ = at;
    // An item inside the existing span does not lengthen it: with length 2, a 1 s tween inserted
    // at 0.5 ends at 1.5 and the length stays 2, while a following Join lands at 0.5.
    length_ = std::max(length_, at + tween->fullDuration());
    duration = length_;
    return true;
}

// Moves only the end of the timeline. lastStart_ stays, so a Join after an interval still lines up
// with the last tween.
bool SequenceCore::AppendInterval(double seconds) {
    if (Locked("AppendInterval")) return false;
    length_ += std::max(0.0, seconds);
    duration = length_;
    return true;
}

// A callback takes no time but can stretch the timeline: placed at 3 on a length of 2, it makes
// the length 3.
bool SequenceCore::InsertCallback(double at, std::function<void()> callback) {
    if (Locked("InsertCallback") || !callback) return false;
    at = std::max(0.0, at);
    items_.push_back({at, nullptr, std::move(callback)});
    length_ = std::max(length_, at);
    duration = length_;
    return true;
}

// Moves a child to `local` seconds after its place on the timeline, delay included. passDone makes
// onComplete fire once per pass; moving back off the end clears it, so the next pass can fire it
// again.
void SequenceCore::Seek(TweenCore& child, double local, bool callbacks) {
    if (child.TargetGone()) {
        child.Die(false);
        return;
    }
    if (local < child.delay - kTimeEpsilon) {
        // Before the tween's own delay: show its start if it ever played.
        if (child.started()) {
            child.GotoPosition(0.0, callbacks);
            child.passDone = false;
        }
        return;
    }
    bool done = child.GotoPosition(std::max(0.0, local - child.delay), callbacks);
    if (!child.alive()) return;
    if (!done) {
        child.passDone = false;
    } else if (!child.passDone) {
        child.passDone = true;
        if (callbacks && child.onComplete) child.onComplete();
    }
}

void SequenceCore::RenderRange(double from, double to, bool callbacks) {
    if (to >= from) {
        for (size_t i = 0; i < items_.size() && alive_; ++i) {
            Item& item = items_[i];
            if (item.callback) {
                // The window leaves out `from` and takes in `to`, so a callback at 1.0 fires on
                // the step from 0.9 to 1.0 and not again on the step from 1.0 to 1.1.
                if (callbacks && item.at > from + kTimeEpsilon && item.at <= to + kTimeEpsilon)
                    item.callback();
                continue;
            }
            TweenCore& child = *item.tween;
            if (!child.alive()) continue;
            double end = item.at + child.fullDuration();
            if (item.at > to + kTimeEpsilon || end < from || (child.passDone && from >= end)) continue;
            // Stopping at the child's end gives it its final value even when the step jumps past:
            // a 0.5 s tween at 1.0, stepped from 0.8 to 2.0, gets local 0.5.
            Seek(child, std::min(to, end) - item.at, callbacks);
        }
    } else {
        for (size_t i = items_.size(); i-- > 0 && alive_;) {
            Item& item = items_[i];
            if (item.callback) {
                // Mirrored window: it takes in `to` and leaves out `from`, so turning round at a
                // callback's time does not fire it twice.
                if (callbacks && item.at >= to - kTimeEpsilon && item.at < from - kTimeEpsilon)
                    item.callback();
                continue;
            }
            TweenCore& child = *item.tween;
            if (!child.alive()) continue;
            double end = item.at + child.fullDuration();
            if (item.at > from || end < to) continue;
            Seek(child, std::max(0.0, to - item.at), callbacks);
        }
    }
}

void SequenceCore::Render(int loop, double t, bool callbacks) {
    if (loop < cursorLoop_) {
        // Only a yoyo parent sequence plays this one backwards across loops: follow it directly.
        cursorLoop_ = loop;
    }
    int walked = 0;
    while (cursorLoop_ < loop && alive_) {
        // With 300 loops due in one frame, 256 are walked and the other 44 are skipped along with
        // their callbacks.
        if (++walked > kMaxLoopsPerFrame) {
            cursorLoop_ = loop;
            break;
        }
        double loopEnd = Backward(cursorLoop_) ? 0.0 : length_;
        // Plays the rest of the unfinished loop first, so its last callbacks and end values are
        // not lost.
        RenderRange(cursor_, loopEnd, callbacks);
        ++cursorLoop_;
        if (loopType == LoopType::Yoyo) {
            cursor_ = loopEnd;
        } else {
            // Silent rewind to the start. The cursor then goes below zero, so a callback at time 0
            // falls inside the next loop's window.
            RenderRange(length_, 0.0, false);
            cursor_ = -1.0;
        }
    }
    if (!alive_) return;
    // With length 4 and a linear ease, t = 0.25 gives time 1 on a forward loop and time 3 on a
    // backward one.
    double f = Backward(loop) ? 1.0 - t : t;
    // Linear timelines (the default) stay in double precision so inserted times are met exactly.
    double eased = ease == Ease::Linear && !curve ? f : static_cast<double>(EaseAt(static_cast<float>(f)));
    double target = eased * length_;
    // An ease that dips back puts the target before the cursor, and RenderRange then plays that
    // step backward.
    RenderRange(cursor_, target, callbacks);
    cursor_ = target;
}

void SequenceCore::Die(bool callOnKill) {
    if (!alive_) return;
    // Dead first, so nothing a child's OnKill does can add to the timeline.
    alive_ = false;
    ++s_retired;
    // Children die before the sequence's own onKill runs.
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].tween) items_[i].tween->Die(callOnKill);
    if (callOnKill && onKill) onKill();
}

// A matching child dies whole and counts as one, even if it is a sequence; only a child that does
// not match is searched inside.
int SequenceCore::KillNestedByTarget(const ObjectHandle* handle) {
    int killed = 0;
    for (Item& item : items_) {
        if (!item.tween || !item.tween->alive()) continue;
        if (item.tween->HasTarget(handle)) {
            item.tween->Die(true);
            ++killed;
        } else {
            killed += item.tween->KillNestedByTarget(handle);
        }
    }
    return killed;
}

bool SequenceCore::HasNestedTarget(const ObjectHandle* handle) const {
    for (const Item& item : items_) {
        if (!item.tween || !item.tween->alive()) continue;
        if (item.tween->HasTarget(handle) || item.tween->HasNestedTarget(handle)) return true;
    }
    return false;
}

}  // namespace th::detail
