// roomcheck: checks the rooms of an assets folder against the level table and the map.
//
//   roomcheck [--plan] [ASSETS_DIR]    (default: the assets folder); --plan also prints each surface's
//                                      free area and the pieces the check placed there
//
// Prints one line per refusal, naming the room and the culprit; exits 1 when there is any, 2 on bad
// usage.

#include <iostream>
#include <string>
#include <vector>

#include "RoomChecker.h"
#include "platform/core/Engine.h"
#include "platform/log/Debug.h"
#include "platform/storage/Storage.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const bool showPlan = !args.empty() && args[0] == "--plan";
    if (showPlan) args.erase(args.begin());
    if (args.size() > 1 || (!args.empty() && !args[0].empty() && args[0][0] == '-')) {
        std::cerr << "usage: roomcheck [--plan] [ASSETS_DIR]\n";
        return 2;
    }
    // Refusals are printed here; the engine's own log would repeat what the loader found.
    th::Debug::SetEchoToStderr(false);
    th::Engine::Reset();
    const std::string root = args.empty() ? th::Storage::assetsRoot() : args[0];
    int rooms = 0;
    std::vector<std::string> plan;
    const std::vector<std::string> problems =
        th::RoomChecker::CheckAll(root, rooms, showPlan ? &plan : nullptr);
    for (const std::string& line : plan)
        std::cout << line << '\n';
    for (const std::string& problem : problems)
        std::cout << "REFUSED " << problem << '\n';
    std::cout << "roomcheck: " << rooms << " room(s) under " << root << ", " << problems.size()
              << " refusal(s)\n";
    return problems.empty() ? 0 : 1;
}
