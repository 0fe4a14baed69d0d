/*
 * Advances the shared time state by one frame: real time in full, unscaled time capped, and game
 * time capped and then scaled.
 */
#include "platform/time/Time.h"

#include <algorithm>

namespace th {

void Time::BeginFrame(double realSeconds) {
    realSeconds = std::max(0.0, realSeconds);
    s_.realtime.Add(realSeconds);
    // With the 1/3 s cap and a timeScale of 0.5, a 2 s stall adds 2 s, 1/3 s and 1/6 s to the
    // three totals.
    s_.unscaledDeltaTime = std::min(realSeconds, s_.maximumDeltaTime);
    s_.unscaledTime.Add(s_.unscaledDeltaTime);
    s_.deltaTime = s_.unscaledDeltaTime * s_.timeScale;
    s_.time.Add(s_.deltaTime);
    ++s_.frameCount;
}

void Time::Reset() {
    s_ = TimeState{};
}

}  // namespace th
