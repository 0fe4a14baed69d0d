/*
 * Records SIGINT or SIGTERM in one process-wide flag, which a hook at each EarlyUpdate polls and
 * turns into a normal quit.
 */
#include "game/QuitSignals.h"

#include <cstring>
#include <string>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/log/Debug.h"

namespace th::app {

namespace {

// File-wide because a signal handler gets no object; volatile sig_atomic_t is a type a handler may
// write while other code reads it.
volatile std::sig_atomic_t gReceived = 0;

// Only async-signal-safe work here: note the signal, or on a repeat fall back to the default action.
extern "C" void OnQuitSignal(int signal) {
    if (gReceived != 0) {
        std::signal(signal, SIG_DFL);
        // The signal is blocked while its own handler runs, so the default action takes effect as
        // the handler returns.
        std::raise(signal);
        return;
    }
    gReceived = signal;
}

void Install(int signal, struct sigaction& previous) {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, &previous);
}

}  // namespace

QuitSignals::QuitSignals() {
    // Cleared before the handlers go in, or a signal left from an earlier object would make the
    // first new one count as a repeat.
    gReceived = 0;
    Install(SIGINT, previousInt_);
    Install(SIGTERM, previousTerm_);
    hook_ = Engine::AddFrameHook(Engine::Phase::EarlyUpdate, [this] { CheckForSignal(); });
}

QuitSignals::~QuitSignals() {
    Engine::RemoveFrameHook(hook_);
    sigaction(SIGINT, &previousInt_, nullptr);
    sigaction(SIGTERM, &previousTerm_, nullptr);
}

int QuitSignals::received() {
    return gReceived;
}

void QuitSignals::CheckForSignal() {
    const int signal = gReceived;
    // The flag stays set for received() and the repeat check, so reported_ is what limits the quit
    // to one call.
    if (signal == 0 || reported_) return;
    reported_ = true;
    Debug::Log(std::string("Quitting on ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") + " (" +
               strsignal(signal) + ")");
    Application::Quit();
}

}  // namespace th::app
