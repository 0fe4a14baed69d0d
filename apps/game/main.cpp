/*
 * Reads the command line and hands over to RunGame; options that do not parse print the reason and
 * the usage to stderr and exit with 2, while a help request prints the usage to stdout and exits
 * with 0.
 */
#include <iostream>
#include <string>
#include <vector>

#include "game/GameApp.h"
#include "game/LaunchOptions.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    th::app::ParseResult parsed = th::app::ParseLaunchOptions(args);
    if (!parsed.options) {
        std::cerr << "tidyhaven: " << parsed.error << "\n" << th::app::LaunchUsage();
        return 2;
    }
    if (parsed.options->showHelp) {
        std::cout << th::app::LaunchUsage();
        return 0;
    }
    return th::app::RunGame(*parsed.options);
}
