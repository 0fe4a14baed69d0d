#pragma once

#include <csignal>

namespace th::app {

// Ctrl+C (SIGINT) and logout or shutdown (SIGTERM) end the game the way the player's own quit does:
// the handler only notes the signal, and a frame hook turns it into Application::Quit, so the main
// loop ends after the frame and the quit notifications write the saves. A second signal while that
// quit is under way ends the process at once, for a game that no longer answers.
class QuitSignals {
public:
    QuitSignals();   // installs the handlers and the frame hook
    ~QuitSignals();  // puts the previous handlers back
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // The signal that asked for the quit; 0 while none came.
    static int received();

private:
    void CheckForSignal();

    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
    int hook_ = -1;
    bool reported_ = false;
};

}  // namespace th::app
