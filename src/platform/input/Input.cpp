/*
 * Answers the game's input queries by passing each call to the one shared InputState, so nothing
 * is stored here. BeginFrame has to run first in a frame: it applies the queued events, and the
 * getters then read that result until the next call. Only GetTouch adds logic of its own, a range
 * check.
 */
#include "platform/input/Input.h"

#include <stdexcept>
#include <string>

#include "platform/input/InputState.h"

namespace th {

void Input::BeginFrame(float deltaTime) {
    InputState::Global().BeginFrame(deltaTime);
}

int Input::touchCount() {
    return InputState::Global().touchCount();
}

const Touch& Input::GetTouch(int index) {
    std::span<const Touch> all = InputState::Global().touches();
    // With two touches, index 0 and 1 pass and index 2 throws, as does any index when there are no
    // touches.
    if (index < 0 || static_cast<std::size_t>(index) >= all.size()) {
        throw std::out_of_range("Input::GetTouch: index " + std::to_string(index) + " out of bounds (" +
                                std::to_string(all.size()) + " touches)");
    }
    return all[static_cast<std::size_t>(index)];
}

std::span<const Touch> Input::touches() {
    return InputState::Global().touches();
}

Vector3 Input::mousePosition() {
    return InputState::Global().mousePosition();
}

bool Input::GetMouseButton(int button) {
    return InputState::Global().GetMouseButton(button);
}

bool Input::GetMouseButtonDown(int button) {
    return InputState::Global().GetMouseButtonDown(button);
}

bool Input::GetMouseButtonUp(int button) {
    return InputState::Global().GetMouseButtonUp(button);
}

Vector2 Input::mouseScrollDelta() {
    return InputState::Global().mouseScrollDelta();
}

bool Input::GetKey(KeyCode code) {
    return InputState::Global().GetKey(code);
}

bool Input::GetKeyDown(KeyCode code) {
    return InputState::Global().GetKeyDown(code);
}

bool Input::GetKeyUp(KeyCode code) {
    return InputState::Global().GetKeyUp(code);
}

bool Input::anyKey() {
    return InputState::Global().anyKey();
}

bool Input::anyKeyDown() {
    return InputState::Global().anyKeyDown();
}

bool Input::simulateMouseWithTouches() {
    return InputState::Global().simulateMouseWithTouches;
}

// The reported button catches up at the next BeginFrame: switching this off while the primary
// finger is down then releases button 0, unless the real button holds it.
void Input::SetSimulateMouseWithTouches(bool simulate) {
    InputState::Global().simulateMouseWithTouches = simulate;
}

bool Input::multiTouchEnabled() {
    return InputState::Global().multiTouchEnabled;
}

// Switching this off does not drop fingers already tracked; it only affects later touch downs.
void Input::SetMultiTouchEnabled(bool enabled) {
    InputState::Global().multiTouchEnabled = enabled;
}

}  // namespace th
