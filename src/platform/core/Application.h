#pragma once

#include <string>

#include "platform/core/Signal.h"

namespace th {

// Process-level state the game reads and sets: frame rate target, pause and quit.
class Application {
public:
    // -1 means "as fast as the platform likes"; the window loop throttles to it when positive.
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    static bool isPlaying() { return true; }
    static std::string platform() { return "Linux"; }

    // Ends the main loop after the current frame.
    static void Quit() { quitRequested_ = true; }
    static bool quitRequested() { return quitRequested_; }

    // The app went to the background (true) or came back (false): OnApplicationPause everywhere.
    static void SetPaused(bool paused);
    static bool isPaused() { return paused_; }
    static Signal<>& quitting();

    static bool showSplashScreenFinished() { return splashFinished_; }
    static void StopSplashScreen() { splashFinished_ = true; }

    static void ResetForEngine();

private:
    static inline int targetFrameRate_ = -1;
    static inline bool quitRequested_ = false;
    static inline bool paused_ = false;
    static inline bool splashFinished_ = false;
};

}  // namespace th
