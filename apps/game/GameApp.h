#pragma once

#include "game/LaunchOptions.h"

namespace th::app {

// Boots the engine for the options given, runs the main loop and shuts down cleanly.
// Returns the process exit code.
int RunGame(const LaunchOptions& options);

}  // namespace th::app
