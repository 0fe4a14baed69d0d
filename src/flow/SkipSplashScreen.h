#pragma once

#include <future>

namespace th {

// Cuts the start-up splash screen (Application::StopSplashScreen) short: run by the launcher before
// the first scene loads.
class SkipSplashScreen {
public:
    // Starts a background task whose only work is to stop the splash screen at once; the future ends
    // with it.
    static std::shared_future<void> Skip();
};

}  // namespace th
