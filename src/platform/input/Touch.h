#pragma once

#include "platform/math/Vector2.h"

namespace th {

// A touch is Began in its first frame, then Moved in frames where its position changed and Stationary
// otherwise, then Ended (or Canceled) for exactly one frame before it disappears.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen this frame. Positions are screen pixels, origin bottom-left.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;   // since the previous frame; zero when Began
    float deltaTime = 0.0f;  // seconds since the last change of this touch (began, moved)
    int tapCount = 1;        // 2 for the second quick tap at the same place, and so on
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace th
