/*
 * Passes pause changes on to the engine and restores the process-wide state to its defaults,
 * clearing the quit signal as well.
 */
#include "platform/core/Application.h"

#include "platform/core/Engine.h"

namespace th {

Signal<>& Application::quitting() {
    static Signal<> signal;
    return signal;
}

void Application::SetPaused(bool paused) {
    // Repeated calls with the same value send nothing.
    if (paused == paused_) return;
    paused_ = paused;
    Engine::SendApplicationPause(paused);
}

void Application::ResetForEngine() {
    targetFrameRate_ = -1;
    quitRequested_ = false;
    paused_ = false;
    splashFinished_ = false;
    quitting().Clear();
}

}  // namespace th
