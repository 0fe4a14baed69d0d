#pragma once

#include <array>
#include <bitset>
#include <mutex>
#include <span>
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace th {

// The input state behind `Input`: raw events (from the window backend, scripts or tests) are queued
// from any thread and applied by BeginFrame, once per frame on the main thread. Each finger, mouse
// button and key changes at most once per frame, so no press is lost: a press and a release that
// arrive within one frame show as down in that frame and up in the next. Events that have to wait
// keep their order and go first the next frame.
class InputState {
public:
    static constexpr int kMouseButtonCount = 3;
    // A new touch counts as another tap of the previous one when it begins this soon after that
    // touch ended and this close to where it ended.
    static constexpr float kMultiTapSeconds = 0.5f;
    static constexpr float kMultiTapPixels = 40.0f;

    // The one instance the static `Input` and `InputInjector` use.
    static InputState& Global();

    // Event injection; safe from any thread.
    void TouchDown(int fingerId, Vector2 position);
    void TouchMove(int fingerId, Vector2 position);
    void TouchUp(int fingerId, Vector2 position);
    void TouchCancel(int fingerId);
    void MouseMove(Vector2 position);
    void MouseButton(int button, bool down);
    void Scroll(Vector2 delta);
    void Key(KeyCode code, bool down);
    // Forgets every queued event and all current state (held keys, buttons, touches); the two
    // settings keep their values.
    void Reset();

    // Applies the queued events; deltaTime is the length of the frame that just ended.
    void BeginFrame(float deltaTime);

    // Reads, main thread only; stable between two BeginFrame calls.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    std::span<const Touch> touches() const { return touches_; }
    Vector3 mousePosition() const { return Vector3(mousePosition_); }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vector2 mouseScrollDelta() const { return scrollDelta_; }
    bool GetKey(KeyCode code) const;
    bool GetKeyDown(KeyCode code) const;
    bool GetKeyUp(KeyCode code) const;
    bool anyKey() const;
    bool anyKeyDown() const;

    // The first finger down (while no other was) also drives mouse button 0 and the mouse position,
    // as on a phone. Other fingers never take over; the next primary is the next finger to touch
    // down on an empty screen.
    bool simulateMouseWithTouches = true;
    // When off, only one finger is tracked; others are ignored.
    bool multiTouchEnabled = true;

private:
    enum class EventKind { TouchDown, TouchMove, TouchUp, TouchCancel, MouseMove, MouseButton, Scroll, Key };
    struct Event {
        EventKind kind;
        int id = 0;  // finger, mouse button or key code
        Vector2 position;
        bool down = false;
    };
    struct TouchRecord {
        Touch touch;
        Vector2 previousPosition;  // at the end of the previous frame
        Vector2 startPosition;
        float lastChangeTime = 0.0f;
        bool changedThisFrame = false;  // began, ended or canceled this frame
        bool primary = false;
    };
    // Which events must stay in order with each other.
    struct Source {
        int kind;
        int id;
        bool operator==(const Source&) const = default;
    };

    void Enqueue(const Event& event);
    static Source SourceOf(const Event& event);
    // False when the event has to wait for the next frame.
    bool Apply(const Event& event);
    bool ApplyTouchDown(int fingerId, Vector2 position);
    bool ApplyTouchEnd(int fingerId, Vector2 position, TouchPhase phase);
    TouchRecord* FindTouch(int fingerId);
    int NextTapCount(Vector2 position) const;
    bool PrimaryTouchHeld() const;
    bool PrimaryEndedThisFrame() const;
    void RetireFinishedTouches();
    void FinishTouches();
    void FinishMouseButtons();

    std::mutex queueMutex_;
    std::vector<Event> queue_;    // guarded by queueMutex_
    std::vector<Event> waiting_;  // from earlier frames, applied before the queue

    float clock_ = 0.0f;
    std::vector<TouchRecord> records_;
    std::vector<Touch> touches_;
    float lastTapEndTime_ = -1.0f;
    Vector2 lastTapEndPosition_;
    int lastTapCount_ = 0;

    Vector2 mousePosition_;
    Vector2 scrollDelta_;
    std::array<bool, kMouseButtonCount> realButtonHeld_{};
    std::array<bool, kMouseButtonCount> buttonChanged_{};  // the real button changed this frame
    std::array<bool, kMouseButtonCount> buttonHeld_{};     // real or simulated, as reported
    std::array<bool, kMouseButtonCount> buttonDown_{};
    std::array<bool, kMouseButtonCount> buttonUp_{};

    std::bitset<kKeyCodeCount> keyHeld_;
    std::bitset<kKeyCodeCount> keyDown_;
    std::bitset<kKeyCodeCount> keyUp_;
};

}  // namespace th
