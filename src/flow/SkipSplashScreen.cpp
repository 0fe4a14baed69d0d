#include "flow/SkipSplashScreen.h"

#include "platform/core/Application.h"

namespace th {

std::shared_future<void> SkipSplashScreen::Skip() {
    return std::async(std::launch::async, [] { Application::StopSplashScreen(); }).share();
}

}  // namespace th
