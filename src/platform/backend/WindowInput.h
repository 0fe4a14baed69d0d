#pragma once

#include <cstdint>
#include <map>

#include "platform/backend/Letterbox.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Vector2.h"

namespace th {

// Turns a desktop window's raw events into the engine's input: window points (top-left origin) into
// screen pixels (bottom-left origin, drawable resolution), real fingers into small touch ids, and a
// right-drag or ctrl + wheel into a two-finger pinch of injected touches, the way a phone would pinch.
class WindowInput {
public:
    // Touch ids of the pinch stand-in, well above real fingers.
    static constexpr int kPinchFingerA = 90;
    static constexpr int kPinchFingerB = 91;
    static constexpr float kPinchBaseSpread = 80.0f;    // half the finger distance at the start
    static constexpr uint32_t kWheelPinchIdleMs = 250;  // a wheel pinch ends after this pause
    static constexpr float kWheelSpreadPerNotch = 12.0f;

    // Window size in points and its drawable size in pixels (they differ on high-DPI screens).
    void SetSize(int windowW, int windowH, int drawableW, int drawableH);
    // The letterboxed frame the game draws into, in drawable pixels; screen positions count from
    // its bottom-left. Until set, the whole drawable.
    void SetFrame(const Letterbox& frame);
    Vector2 ToScreen(float windowX, float windowY) const;

    void MouseMove(float windowX, float windowY);
    // Buttons: 0 left, 1 right, 2 middle.
    void MouseButton(int button, bool down, float windowX, float windowY);
    void Wheel(float dx, float dy, bool ctrl, float windowX, float windowY, uint32_t nowMs);
    // Normalized finger positions (0..1 from the top-left), as touch screens report them.
    void FingerDown(int64_t finger, float nx, float ny);
    void FingerMove(int64_t finger, float nx, float ny);
    void FingerUp(int64_t finger, float nx, float ny);
    void Key(KeyCode code, bool down);
    void FocusLost();
    // Ends a wheel pinch once the wheel has rested; call once per frame.
    void Tick(uint32_t nowMs);

    bool pinching() const { return pinching_; }
    float pinchSpread() const { return spread_; }

private:
    void PinchTo(float spread, bool begin);
    void EndPinch();
    int FingerIdFor(int64_t finger, bool create);
    Vector2 FingerPoint(float nx, float ny) const;
    Vector2 IntoFrame(Vector2 drawable) const;

    int windowW_ = 1, windowH_ = 1, drawableW_ = 1, drawableH_ = 1;
    bool framed_ = false;
    Letterbox frame_;
    bool pinching_ = false;
    bool wheelPinch_ = false;
    uint32_t lastWheelMs_ = 0;
    Vector2 pinchCentre_;
    Vector2 dragStart_;
    float spread_ = 0.0f;
    std::map<int64_t, int> fingers_;
};

}  // namespace th
