/*
 * Passes raw input events to the same shared InputState that Input reads from. Event calls only
 * add to its queue, so a getter called right after one still gives the old value. Reset acts
 * immediately and clears state that no lock guards, so call it on the thread that runs BeginFrame.
 */
#include "platform/input/InputInjector.h"

#include "platform/input/InputState.h"

namespace th {

void InputInjector::TouchDown(int fingerId, Vector2 position) {
    InputState::Global().TouchDown(fingerId, position);
}

void InputInjector::TouchMove(int fingerId, Vector2 position) {
    InputState::Global().TouchMove(fingerId, position);
}

void InputInjector::TouchUp(int fingerId, Vector2 position) {
    InputState::Global().TouchUp(fingerId, position);
}

void InputInjector::TouchCancel(int fingerId) {
    InputState::Global().TouchCancel(fingerId);
}

void InputInjector::MouseMove(Vector2 position) {
    InputState::Global().MouseMove(position);
}

void InputInjector::MouseButton(int button, bool down) {
    InputState::Global().MouseButton(button, down);
}

void InputInjector::Scroll(Vector2 delta) {
    InputState::Global().Scroll(delta);
}

void InputInjector::Key(KeyCode code, bool down) {
    InputState::Global().Key(code, down);
}

void InputInjector::Reset() {
    InputState::Global().Reset();
}

}  // namespace th
