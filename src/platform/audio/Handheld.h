#pragma once

#include <functional>
#include <vector>

namespace th {

// The phone's vibration motor. Desktop and headless builds have none: every call is recorded (how
// many, at what unscaled time) so tests can see the game asked, and passed to a device handler when
// the platform installs one. Main thread only.
class Handheld {
public:
    static void Vibrate();

    static int vibrationCount();
    static std::vector<double> vibrationTimes();
    // What a real device does on each call (nothing by default).
    static void SetVibrator(std::function<void()> vibrator);
    // Forgets the calls so far (the engine's reset does it too).
    static void ClearVibrations();
};

}  // namespace th
