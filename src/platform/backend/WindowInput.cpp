/*
 * Converts window input to the game's screen coordinates and passes it to InputInjector. Every
 * pointer position goes through IntoFrame, so letterbox bars are subtracted in one place. A
 * right-button drag or Ctrl with the wheel also plays two synthetic fingers that share one pinch
 * state, so only one such gesture runs at a time. Sizes should be set before events arrive, and
 * Tick must be called regularly to end wheel pinches.
 */
#include "platform/backend/WindowInput.h"

#include <algorithm>

#include "platform/input/InputInjector.h"

namespace th {

// Sizes are raised to at least 1 because ToScreen divides by the window size, which may be
// reported as 0.
void WindowInput::SetSize(int windowW, int windowH, int drawableW, int drawableH) {
    windowW_ = std::max(1, windowW);
    windowH_ = std::max(1, windowH);
    drawableW_ = std::max(1, drawableW);
    drawableH_ = std::max(1, drawableH);
}

void WindowInput::SetFrame(const Letterbox& frame) {
    framed_ = true;
    frame_ = frame;
}

// Drawable pixels from the bottom-left, moved into the frame's own corner.
Vector2 WindowInput::IntoFrame(Vector2 drawable) const {
    // Until a frame is set, points stay in drawable pixels. Afterwards, points on the bars fall
    // below 0 or beyond the frame's size; they are not clamped.
    if (!framed_) return drawable;
    return {drawable.x - static_cast<float>(frame_.x), drawable.y - static_cast<float>(frame_.y)};
}

// Window y runs downwards and screen y upwards. With a 540x960 window, a 1080x1920 drawable and no
// offset, (100, 200) becomes (200, 1920 - 400) = (200, 1520).
Vector2 WindowInput::ToScreen(float windowX, float windowY) const {
    float sx = static_cast<float>(drawableW_) / static_cast<float>(windowW_);
    float sy = static_cast<float>(drawableH_) / static_cast<float>(windowH_);
    return IntoFrame({windowX * sx, static_cast<float>(drawableH_) - windowY * sy});
}

// SDL gives finger positions as fractions of the window, so they scale straight to the drawable
// without the window size.
Vector2 WindowInput::FingerPoint(float nx, float ny) const {
    return IntoFrame({nx * static_cast<float>(drawableW_), (1.0f - ny) * static_cast<float>(drawableH_)});
}

void WindowInput::PinchTo(float spread, bool begin) {
    // The spread is half the distance between the fingers. Its floor of 8 keeps them 16 pixels
    // apart, so they never meet or cross.
    spread_ = std::max(8.0f, spread);
    Vector2 a = pinchCentre_ - Vector2(spread_, 0), b = pinchCentre_ + Vector2(spread_, 0);
    if (begin) {
        InputInjector::TouchDown(kPinchFingerA, a);
        InputInjector::TouchDown(kPinchFingerB, b);
    } else {
        InputInjector::TouchMove(kPinchFingerA, a);
        InputInjector::TouchMove(kPinchFingerB, b);
    }
}

// Lifts the fingers where PinchTo last put them, so the release adds no movement.
void WindowInput::EndPinch() {
    if (!pinching_) return;
    InputInjector::TouchUp(kPinchFingerA, pinchCentre_ - Vector2(spread_, 0));
    InputInjector::TouchUp(kPinchFingerB, pinchCentre_ + Vector2(spread_, 0));
    pinching_ = false;
    wheelPinch_ = false;
}

void WindowInput::MouseMove(float windowX, float windowY) {
    Vector2 p = ToScreen(windowX, windowY);
    InputInjector::MouseMove(p);
    // Dragging right or up spreads the fingers (zoom in), left or down closes them.
    if (pinching_ && !wheelPinch_)
        PinchTo(kPinchBaseSpread + (p.x - dragStart_.x) + (p.y - dragStart_.y), false);
}

// Button 1, the right one, is sent as a button and also starts a pinch around the press point. If
// a wheel pinch is running, the press starts nothing and the release leaves it for Tick to end.
void WindowInput::MouseButton(int button, bool down, float windowX, float windowY) {
    Vector2 p = ToScreen(windowX, windowY);
    InputInjector::MouseMove(p);
    if (button >= 0 && button <= 2) InputInjector::MouseButton(button, down);
    if (button != 1) return;
    if (down && !pinching_) {
        pinching_ = true;
        pinchCentre_ = dragStart_ = p;
        PinchTo(kPinchBaseSpread, true);
    } else if (!down && !wheelPinch_) {
        EndPinch();
    }
}

void WindowInput::Wheel(float dx, float dy, bool ctrl, float windowX, float windowY, uint32_t nowMs) {
    if (!ctrl) {
        InputInjector::Scroll({dx, dy});
        return;
    }
    lastWheelMs_ = nowMs;
    // The first notch only puts the fingers down at the base spread; later notches move them.
    // During a right-button pinch the wheel changes nothing.
    if (!pinching_) {
        pinching_ = wheelPinch_ = true;
        pinchCentre_ = ToScreen(windowX, windowY);
        PinchTo(kPinchBaseSpread, true);
    } else if (wheelPinch_) {
        PinchTo(spread_ + kWheelSpreadPerNotch * dy, false);
    }
}

void WindowInput::Tick(uint32_t nowMs) {
    // Unsigned subtraction survives the clock's wrap: now 5 and last 4294967290 give 11. `nowMs`
    // must not lie before the last wheel time, or the difference becomes huge and ends the pinch.
    if (wheelPinch_ && nowMs - lastWheelMs_ > kWheelPinchIdleMs) EndPinch();
}

// With ids 0, 1 and 2 down, lifting 1 frees it for the next finger. Without `create`, an unknown
// finger gives -1, which lets moves and lifts with no matching press be ignored.
int WindowInput::FingerIdFor(int64_t finger, bool create) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    if (!create) return -1;
    // The lowest id not in use, as phones number their fingers.
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == id; }))
        ++id;
    fingers_[finger] = id;
    return id;
}

void WindowInput::FingerDown(int64_t finger, float nx, float ny) {
    InputInjector::TouchDown(FingerIdFor(finger, true), FingerPoint(nx, ny));
}

void WindowInput::FingerMove(int64_t finger, float nx, float ny) {
    int id = FingerIdFor(finger, false);
    if (id >= 0) InputInjector::TouchMove(id, FingerPoint(nx, ny));
}

void WindowInput::FingerUp(int64_t finger, float nx, float ny) {
    int id = FingerIdFor(finger, false);
    if (id < 0) return;
    InputInjector::TouchUp(id, FingerPoint(nx, ny));
    fingers_.erase(finger);
}

void WindowInput::Key(KeyCode code, bool down) {
    if (code != KeyCode::None) InputInjector::Key(code, down);
}

// Forgets everything held, since releases may go to another window. A finger still down is ignored
// until it is pressed again.
void WindowInput::FocusLost() {
    pinching_ = wheelPinch_ = false;
    fingers_.clear();
    InputInjector::Reset();
}

}  // namespace th
