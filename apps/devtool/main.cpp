// devtool: the desktop end of the game's developer link. See DevToolUsage() for the commands.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "devtool/DevTool.h"
#include "devtool/DevToolOptions.h"

namespace {

// A lock-free flag type that a signal handler may write; volatile makes the main loop read it
// again on each pass.
volatile std::sig_atomic_t gStop = 0;

// Just sets the flag, since printing or closing the link is not allowed inside a signal handler.
void OnSignal(int) {
    gStop = 1;
}

std::string Kilobytes(std::int64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f KB", static_cast<double>(bytes) / 1024.0);
    return text;
}

// Redraws one line by starting with a carriage return, and ends it once everything is sent. 512 of
// 2048 bytes gives 0.25, so 7 of 30 marks (7.5 cut down) and 25%. sent must not exceed total, or
// the count of dashes goes negative.
void DrawProgress(const std::string& name, std::int64_t sent, std::int64_t total) {
    constexpr int width = 30;
    // An empty file counts as complete, which avoids dividing zero by zero.
    double part = total > 0 ? static_cast<double>(sent) / static_cast<double>(total) : 1.0;
    int filled = static_cast<int>(part * width);
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar += std::string(static_cast<std::size_t>(width - filled), '-');
    std::printf("\r%s [%s] %3d%% %s / %s", name.c_str(), bar.c_str(), static_cast<int>(part * 100),
                Kilobytes(sent).c_str(), Kilobytes(total).c_str());
    if (sent >= total) std::printf("\n");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace th::devtool;
    std::vector<std::string> args(argv + 1, argv + argc);
    DevToolParse parsed = ParseDevToolOptions(args, std::getenv("TH_DEVLINK_KEY"));
    if (!parsed.options) {
        if (parsed.error.empty()) {
            std::cout << DevToolUsage();
            return 0;
        }
        std::cerr << "devtool: " << parsed.error << "\n";
        // Exit code 2 means a bad command line; failures after this point return 1.
        return 2;
    }
    DevToolOptions options = *parsed.options;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    DevTool tool(options.settings);
    // Status goes to stderr and the game's lines to stdout, so the lines can be piped on their
    // own.
    tool.onStatus = [](const std::string& status) { std::cerr << "devtool: " << status << "\n"; };
    tool.onDebugLine = [](const std::string& line) { std::cout << line << "\n" << std::flush; };
    if (!tool.Start()) {
        std::cerr << "devtool: " << tool.lastError() << "\n";
        return 1;
    }
    std::cerr << "devtool: waiting for the game on " << options.settings.bindAddress << ":"
              << tool.localPort() << "\n";

    bool push = options.command == DevToolOptions::Command::Push;
    if (push) {
        std::string error;
        // Has to come before the first poll: with nothing queued, pushing() is false and the loop
        // would report success at once.
        if (!tool.QueuePush(options.files, error)) {
            std::cerr << "devtool: " << error << "\n";
            return 1;
        }
        tool.onProgress = DrawProgress;
    }
    // Covers the wait for the game and all files together, and is looked at only for push; listen
    // runs until a signal.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeoutSeconds);
    while (!gStop) {
        tool.Poll();
        if (push) {
            // Must be tested before pushing(), because a failed push also empties the queue and
            // would look finished.
            if (!tool.pushError().empty()) return 1;
            if (!tool.pushing()) {
                std::cerr << "devtool: " << tool.filesAcknowledged() << " file(s) stored by the game\n";
                return 0;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                std::cerr << "devtool: gave up after " << options.timeoutSeconds << " s\n";
                return 1;
            }
        }
        // Sets the top speed of a push too: at most about 500 polls a second, with 16 chunks in
        // each.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return 0;
}
