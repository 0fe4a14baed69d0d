#pragma once

#include <optional>
#include <string>
#include <vector>

#include "devtool/DevTool.h"

namespace th::devtool {

struct DevToolOptions {
    enum class Command { Listen, Push };
    Command command = Command::Listen;
    std::vector<PushItem> files;
    DevToolSettings settings;
    // How long `push` waits for the game to connect and confirm its files.
    int timeoutSeconds = 60;
};

struct DevToolParse {
    std::optional<DevToolOptions> options;
    std::string error;  // empty with no options: help was asked for
};

std::string DevToolUsage();
// The key comes from $TH_DEVLINK_KEY or --key-file, never from the command line (where every
// process list would show it).
DevToolParse ParseDevToolOptions(const std::vector<std::string>& args, const char* keyFromEnvironment);

}  // namespace th::devtool
