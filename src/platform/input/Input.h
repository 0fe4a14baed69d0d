#pragma once

#include <span>

#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace th {

// The game's global input, read by any component during a frame: touches, the mouse (driven by
// the first finger as well, as on a phone) and keys. Screen positions are pixels, origin
// bottom-left. Values change only in BeginFrame, which the frame loop calls once per frame before
// any Update; "Down" and "Up" are true for exactly the frame of the change. Main thread only.
class Input {
public:
    static void BeginFrame(float deltaTime);

    static int touchCount();
    // Throws std::out_of_range for an index outside [0, touchCount()). The reference (and the span of
    // touches()) stays valid until the next BeginFrame.
    static const Touch& GetTouch(int index);
    static std::span<const Touch> touches();

    static Vector3 mousePosition();
    // Buttons: 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mouseScrollDelta();

    static bool GetKey(KeyCode code);
    static bool GetKeyDown(KeyCode code);
    static bool GetKeyUp(KeyCode code);
    // Any key or mouse button held / pressed this frame.
    static bool anyKey();
    static bool anyKeyDown();

    // Default true: the first finger also drives mouse button 0 and mousePosition.
    static bool simulateMouseWithTouches();
    static void SetSimulateMouseWithTouches(bool simulate);
    // Default true; when off only one finger is tracked.
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);
};

}  // namespace th
