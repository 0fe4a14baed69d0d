/*
 * Turns a stream of raw events into one steady picture of the input per frame. Injection calls
 * append to a locked queue; BeginFrame takes that queue, applies each event through Apply, and
 * holds back those that would change the same finger, button or key twice. The Finish methods then
 * derive what the getters report: touch phases and deltas, and button edges with the primary
 * finger mixed in. Apart from the queue, the state has no lock and belongs to the thread that runs
 * BeginFrame.
 */
#include "platform/input/InputState.h"

#include <algorithm>
#include <utility>

namespace th {

namespace {

// Excludes None and Count, so a code that passes is a usable index into the key bitsets.
bool ValidKey(int code) {
    return code > 0 && code < static_cast<int>(kKeyCodeCount);
}

bool ValidButton(int button) {
    return button >= 0 && button < InputState::kMouseButtonCount;
}

bool Finished(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

// Exact comparison: a move event to the same pixel is not a move.
bool SamePosition(Vector2 a, Vector2 b) {
    return a.x == b.x && a.y == b.y;
}

}  // namespace

InputState& InputState::Global() {
    static InputState state;
    return state;
}

void InputState::Enqueue(const Event& event) {
    std::lock_guard lock(queueMutex_);
    queue_.push_back(event);
}

void InputState::TouchDown(int fingerId, Vector2 position) {
    Enqueue({EventKind::TouchDown, fingerId, position, true});
}

void InputState::TouchMove(int fingerId, Vector2 position) {
    Enqueue({EventKind::TouchMove, fingerId, position, true});
}

void InputState::TouchUp(int fingerId, Vector2 position) {
    Enqueue({EventKind::TouchUp, fingerId, position, false});
}

void InputState::TouchCancel(int fingerId) {
    Enqueue({EventKind::TouchCancel, fingerId, {}, false});
}

void InputState::MouseMove(Vector2 position) {
    Enqueue({EventKind::MouseMove, 0, position, false});
}

void InputState::MouseButton(int button, bool down) {
    Enqueue({EventKind::MouseButton, button, {}, down});
}

void InputState::Scroll(Vector2 delta) {
    Enqueue({EventKind::Scroll, 0, delta, false});
}

void InputState::Key(KeyCode code, bool down) {
    Enqueue({EventKind::Key, static_cast<int>(code), {}, down});
}

// The held, down and up flags are cleared together, so the next BeginFrame finds no difference and
// reports no release. A late up event for a key held before the reset matches the cleared state
// and is dropped.
void InputState::Reset() {
    {
        std::lock_guard lock(queueMutex_);
        queue_.clear();
    }
    waiting_.clear();
    clock_ = 0.0f;
    records_.clear();
    touches_.clear();
    // A negative time means there is no earlier tap, so the next touch counts as tap 1.
    lastTapEndTime_ = -1.0f;
    lastTapEndPosition_ = {};
    lastTapCount_ = 0;
    mousePosition_ = {};
    scrollDelta_ = {};
    realButtonHeld_ = {};
    buttonChanged_ = {};
    buttonHeld_ = {};
    buttonDown_ = {};
    buttonUp_ = {};
    keyHeld_.reset();
    keyDown_.reset();
    keyUp_.reset();
}

void InputState::BeginFrame(float deltaTime) {
    clock_ += deltaTime;
    // Must come before any event is applied: touches that ended last frame have been reported by
    // now, and a finished record left in place would look as if it had lifted in this frame.
    RetireFinishedTouches();
    scrollDelta_ = {};
    buttonChanged_ = {};
    keyDown_.reset();
    keyUp_.reset();

    // Held-back events go in front of the new ones, and waiting_ is left empty to collect those
    // that must wait again.
    std::vector<Event> events = std::exchange(waiting_, {});
    {
        // The lock covers only the copy, so injecting threads do not wait while events are
        // applied.
        std::lock_guard lock(queueMutex_);
        events.insert(events.end(), queue_.begin(), queue_.end());
        queue_.clear();
    }
    // Once one event of a source waits, every later event of that source waits behind it.
    std::vector<Source> blocked;
    // For example, down, up, down of one key within a frame: the first down applies, the up is
    // refused and blocks the key, and the second down waits behind it. The next frame applies the
    // up and refuses the down, which takes effect in the third frame.
    for (const Event& event : events) {
        Source source = SourceOf(event);
        bool isBlocked = std::find(blocked.begin(), blocked.end(), source) != blocked.end();
        if (isBlocked || !Apply(event)) {
            if (!isBlocked) blocked.push_back(source);
            waiting_.push_back(event);
        }
    }

    FinishTouches();
    FinishMouseButtons();
}

// Events with equal sources wait for each other; others may overtake. Sharing one source for
// pointer and buttons keeps a later move from shifting the position at which a waiting click is
// seen.
InputState::Source InputState::SourceOf(const Event& event) {
    switch (event.kind) {
        case EventKind::TouchDown:
        case EventKind::TouchMove:
        case EventKind::TouchUp:
        case EventKind::TouchCancel:
            return {0, event.id};
        case EventKind::MouseMove:
        case EventKind::MouseButton:
            return {1, 0};  // the pointer moves in step with its buttons
        case EventKind::Scroll:
            return {2, 0};
        case EventKind::Key:
            return {3, event.id};
    }
    return {4, 0};
}

// True means the event is done with, which includes ignored ones such as an invalid button or a
// repeated key down. Returning false for those would block their source for no reason.
bool InputState::Apply(const Event& event) {
    switch (event.kind) {
        case EventKind::TouchDown:
            return ApplyTouchDown(event.id, event.position);
        case EventKind::TouchMove: {
            TouchRecord* record = FindTouch(event.id);
            if (record && !Finished(record->touch.phase)) {
                record->touch.position = event.position;
                if (record->primary && simulateMouseWithTouches) mousePosition_ = event.position;
            }
            return true;
        }
        case EventKind::TouchUp:
            return ApplyTouchEnd(event.id, event.position, TouchPhase::Ended);
        case EventKind::TouchCancel: {
            TouchRecord* record = FindTouch(event.id);
            // A cancel event carries no position, so the touch ends where it was last seen.
            return ApplyTouchEnd(event.id, record ? record->touch.position : Vector2(), TouchPhase::Canceled);
        }
        case EventKind::MouseMove:
            mousePosition_ = event.position;
            return true;
        case EventKind::MouseButton: {
            if (!ValidButton(event.id)) return true;
            auto button = static_cast<std::size_t>(event.id);
            if (realButtonHeld_[button] == event.down) return true;
            // A second real change in one frame would hide the first, so it waits.
            if (buttonChanged_[button]) return false;
            realButtonHeld_[button] = event.down;
            buttonChanged_[button] = true;
            return true;
        }
        case EventKind::Scroll:
            // Scroll events add up within a frame: 1 and then 2 are reported as 3.
            scrollDelta_ += event.position;
            return true;
        case EventKind::Key: {
            if (!ValidKey(event.id)) return true;
            auto key = static_cast<std::size_t>(event.id);
            if (keyHeld_[key] == event.down) return true;
            // Both edge sets are cleared at the start of each frame, so a set bit here means the
            // key has already changed in this one.
            if (keyDown_[key] || keyUp_[key]) return false;
            keyHeld_[key] = event.down;
            (event.down ? keyDown_ : keyUp_).set(key);
            return true;
        }
    }
    return true;
}

// Starts tracking a finger, or returns false if it must wait for a lifted touch to be reported
// first. The record created here is what later move, up and cancel events look up by finger id.
bool InputState::ApplyTouchDown(int fingerId, Vector2 position) {
    if (TouchRecord* existing = FindTouch(fingerId)) {
        // The same finger lifted earlier this frame: it comes back next frame.
        if (Finished(existing->touch.phase)) return false;
        existing->touch.position = position;  // a repeated down is a move
        if (existing->primary && simulateMouseWithTouches) mousePosition_ = position;
        return true;
    }
    bool anyHeld = std::any_of(records_.begin(), records_.end(),
                               [](const TouchRecord& r) { return !Finished(r.touch.phase); });
    if (!multiTouchEnabled && !records_.empty()) {
        // The ignored finger gets no record, so its later moves and its release find nothing and
        // are dropped too.
        if (anyHeld) return true;  // a second finger while one is tracked: ignored
        return false;              // the tracked finger lifted this frame: this one starts next frame
    }
    // Fingers that lifted this frame but are still listed do not count as held.
    bool primary = !anyHeld;
    // The mouse button just went up with the last primary finger; pressing it again in the same
    // frame would hide both changes.
    if (primary && simulateMouseWithTouches && PrimaryEndedThisFrame()) return false;

    TouchRecord record;
    record.touch.fingerId = fingerId;
    record.touch.position = position;
    record.touch.tapCount = NextTapCount(position);
    record.touch.phase = TouchPhase::Began;
    record.previousPosition = position;
    record.startPosition = position;
    record.lastChangeTime = clock_;
    // Makes a release in the same frame wait, so that Began is reported for one frame.
    record.changedThisFrame = true;
    record.primary = primary;
    records_.push_back(record);
    if (primary && simulateMouseWithTouches) mousePosition_ = position;
    return true;
}

// Ends a touch as Ended or Canceled. The record stays in the list for this frame so it can be
// reported, and is removed at the start of the next.
bool InputState::ApplyTouchEnd(int fingerId, Vector2 position, TouchPhase phase) {
    TouchRecord* record = FindTouch(fingerId);
    if (!record || Finished(record->touch.phase)) return true;  // unknown finger or already lifted
    if (record->changedThisFrame) return false;                 // it began this frame
    record->touch.position = position;
    record->touch.phase = phase;
    record->changedThisFrame = true;
    if (record->primary && simulateMouseWithTouches) mousePosition_ = position;
    // A canceled touch is not a tap, so it leaves the previous tap's data unchanged.
    if (phase == TouchPhase::Ended) {
        lastTapEndTime_ = clock_;
        lastTapEndPosition_ = position;
        lastTapCount_ = record->touch.tapCount;
    }
    return true;
}

// Also finds touches that finished this frame, so callers check the phase. The pointer is good
// only until records_ grows or shrinks.
InputState::TouchRecord* InputState::FindTouch(int fingerId) {
    auto it = std::find_if(records_.begin(), records_.end(),
                           [fingerId](const TouchRecord& r) { return r.touch.fingerId == fingerId; });
    return it == records_.end() ? nullptr : &*it;
}

// Both limits are inclusive. If a first tap ended at 10.0 s, a touch at 10.4 s within 40 pixels
// gets count 2, while one at 10.6 s starts again at 1. A third tap is measured from the end of the
// second.
int InputState::NextTapCount(Vector2 position) const {
    bool quick = lastTapEndTime_ >= 0.0f && clock_ - lastTapEndTime_ <= kMultiTapSeconds;
    bool near = Vector2::Distance(position, lastTapEndPosition_) <= kMultiTapPixels;
    return quick && near ? lastTapCount_ + 1 : 1;
}

bool InputState::PrimaryTouchHeld() const {
    return std::any_of(records_.begin(), records_.end(),
                       [](const TouchRecord& r) { return r.primary && !Finished(r.touch.phase); });
}

// Relies on RetireFinishedTouches having removed the touches that finished in earlier frames.
bool InputState::PrimaryEndedThisFrame() const {
    return std::any_of(records_.begin(), records_.end(),
                       [](const TouchRecord& r) { return r.primary && Finished(r.touch.phase); });
}

void InputState::RetireFinishedTouches() {
    std::erase_if(records_, [](const TouchRecord& r) { return Finished(r.touch.phase); });
    for (TouchRecord& record : records_) {
        record.previousPosition = record.touch.position;
        record.changedThisFrame = false;
    }
}

// Builds the reported touches from the records once all events are in. A touch that began this
// frame reports zero deltas even if it also moved.
void InputState::FinishTouches() {
    touches_.clear();
    for (TouchRecord& record : records_) {
        Touch& touch = record.touch;
        if (touch.phase == TouchPhase::Began && record.changedThisFrame) {
            touch.deltaPosition = {};
            touch.deltaTime = 0.0f;
        } else {
            // Began, Ended and Canceled were set by events and must stay; otherwise the phase
            // depends only on whether the position differs from last frame's.
            if (!record.changedThisFrame) {
                bool moved = !SamePosition(touch.position, record.previousPosition);
                touch.phase = moved ? TouchPhase::Moved : TouchPhase::Stationary;
            }
            touch.deltaPosition = touch.position - record.previousPosition;
            touch.deltaTime = clock_ - record.lastChangeTime;
            // Stationary frames do not restart the timer: at 0.1 s per frame, two still frames
            // report 0.1 and 0.2, and a move in the third reports 0.3 and restarts it.
            if (touch.phase != TouchPhase::Stationary) record.lastChangeTime = clock_;
        }
        touches_.push_back(touch);
    }
}

// Merges the real buttons with the primary finger, which counts as button 0. If both hold it,
// letting go of one reports no release.
void InputState::FinishMouseButtons() {
    bool touchHeld = simulateMouseWithTouches && PrimaryTouchHeld();
    for (std::size_t b = 0; b < buttonHeld_.size(); ++b) {
        bool held = realButtonHeld_[b] || (b == 0 && touchHeld);
        buttonDown_[b] = held && !buttonHeld_[b];
        buttonUp_[b] = !held && buttonHeld_[b];
        // Until this line buttonHeld_ has last frame's value, which the two edges above compare
        // against.
        buttonHeld_[b] = held;
    }
}

// A button number out of range reads as not held rather than indexing past the array.
bool InputState::GetMouseButton(int button) const {
    return ValidButton(button) && buttonHeld_[static_cast<std::size_t>(button)];
}

bool InputState::GetMouseButtonDown(int button) const {
    return ValidButton(button) && buttonDown_[static_cast<std::size_t>(button)];
}

bool InputState::GetMouseButtonUp(int button) const {
    return ValidButton(button) && buttonUp_[static_cast<std::size_t>(button)];
}

bool InputState::GetKey(KeyCode code) const {
    int key = static_cast<int>(code);
    return ValidKey(key) && keyHeld_[static_cast<std::size_t>(key)];
}

bool InputState::GetKeyDown(KeyCode code) const {
    int key = static_cast<int>(code);
    return ValidKey(key) && keyDown_[static_cast<std::size_t>(key)];
}

bool InputState::GetKeyUp(KeyCode code) const {
    int key = static_cast<int>(code);
    return ValidKey(key) && keyUp_[static_cast<std::size_t>(key)];
}

// Uses the merged buttons, so a primary finger on the screen counts here while mouse simulation is
// on.
bool InputState::anyKey() const {
    return keyHeld_.any() || std::find(buttonHeld_.begin(), buttonHeld_.end(), true) != buttonHeld_.end();
}

bool InputState::anyKeyDown() const {
    return keyDown_.any() || std::find(buttonDown_.begin(), buttonDown_.end(), true) != buttonDown_.end();
}

}  // namespace th
