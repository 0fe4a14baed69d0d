#pragma once

#include "platform/input/KeyCode.h"
#include "platform/math/Vector2.h"

namespace th {

// Feeds raw events to `Input`: the window backend, the --script player and tests use it. Events
// are queued (from any thread) and take effect at the next Input::BeginFrame. Positions are screen
// pixels, origin bottom-left.
class InputInjector {
public:
    static void TouchDown(int fingerId, Vector2 position);
    static void TouchMove(int fingerId, Vector2 position);
    static void TouchUp(int fingerId, Vector2 position);
    static void TouchCancel(int fingerId);
    static void MouseMove(Vector2 position);
    static void MouseButton(int button, bool down);
    static void Scroll(Vector2 delta);
    static void Key(KeyCode code, bool down);
    // Drops queued events and releases everything at once, without reporting releases (focus
    // loss, test isolation). Settings such as multiTouchEnabled are kept.
    static void Reset();
};

}  // namespace th
