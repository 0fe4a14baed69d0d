#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace th::app {

// What the player (or a test, or CI) asked for on the command line.
struct LaunchOptions {
    bool headless = false;
    bool offscreenFallback = false;  // draw off-screen when no window opens, instead of stopping
    bool autoplay = false;
    // Link to the desktop debug tool (apps/devtool): receive its files, send it the log.
    bool devlink = false;
    int64_t frames = -1;    // -1: until the game quits
    std::string dataDir;    // empty: the XDG data folder
    std::string assetsDir;  // empty: $TH_ASSETS_DIR, else the install layout, else the source tree
    std::string scriptFile;
    std::string screenshotDir;
    int32_t level = 0;  // 0: start where the player is; else straight into this level
    // Headless screen size; 0: the default (1080x1920 for autoplay's pictures).
    int screenWidth = 0;
    int screenHeight = 0;
    bool showHelp = false;
};

struct ParseResult {
    std::optional<LaunchOptions> options;
    std::string error;  // set when options is empty
};

ParseResult ParseLaunchOptions(const std::vector<std::string>& args);
std::string LaunchUsage();

}  // namespace th::app
