#include "flow/SkipSplashScreen.h"

#include <future>

#include "platform/core/Application.h"

namespace th {

std::shared_future<void> SkipSplashScreen::Skip() {
#ifdef __EMSCRIPTEN__
    // A browser page has one thread: the splash screen stops here and now.
    Application::StopSplashScreen();
    std::promise<void> stopped;
    stopped.set_value();
    return stopped.get_future().share();
#else
    return std::async(std::launch::async, [] { Application::StopSplashScreen(); }).share();
#endif
}

}  // namespace th
