#pragma once

#include <cstdint>

namespace th {

// A running total kept as base + n * step while the step stays the same, so a fixed clock adds up
// exactly: 60 frames of 1/60 s are 1 s, not 0.9999999999999989 s.
struct TimeTotal {
    double base = 0.0;
    double step = 0.0;
    int64_t count = 0;

    void Add(double dt) {
        if (dt != step) {
            base = value();
            step = dt;
            count = 0;
        }
        ++count;
    }
    double value() const { return base + static_cast<double>(count) * step; }
};

struct TimeState {
    double deltaTime = 0.0;
    double unscaledDeltaTime = 0.0;
    TimeTotal time;
    TimeTotal unscaledTime;
    TimeTotal realtime;
    double timeScale = 1.0;
    double maximumDeltaTime = 1.0 / 3.0;
    int64_t frameCount = 0;
};

// Frame time as the game reads it. Advanced once per frame by the engine loop.
class Time {
public:
    static float deltaTime() { return static_cast<float>(s_.deltaTime); }
    static float unscaledDeltaTime() { return static_cast<float>(s_.unscaledDeltaTime); }
    static float time() { return static_cast<float>(s_.time.value()); }
    static float unscaledTime() { return static_cast<float>(s_.unscaledTime.value()); }
    static float realtimeSinceStartup() { return static_cast<float>(s_.realtime.value()); }
    // Double precision readings for code that accumulates over long runs (routines, tweens).
    static double timeAsDouble() { return s_.time.value(); }
    static double unscaledTimeAsDouble() { return s_.unscaledTime.value(); }
    static double realtimeAsDouble() { return s_.realtime.value(); }
    static double deltaTimeAsDouble() { return s_.deltaTime; }
    static double unscaledDeltaTimeAsDouble() { return s_.unscaledDeltaTime; }

    static float timeScale() { return static_cast<float>(s_.timeScale); }
    static void SetTimeScale(float scale) { s_.timeScale = scale < 0.0f ? 0.0 : scale; }
    static int64_t frameCount() { return s_.frameCount; }
    // A frame never counts for more than this many seconds of game time (a long stall is not a jump).
    static float maximumDeltaTime() { return static_cast<float>(s_.maximumDeltaTime); }
    static void SetMaximumDeltaTime(float s) { s_.maximumDeltaTime = s; }

    // Engine loop only.
    static void BeginFrame(double realSeconds);
    static void Reset();

private:
    static inline TimeState s_{};
};

}  // namespace th
