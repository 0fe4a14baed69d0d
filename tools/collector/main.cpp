// analyticscollector [port]: a loopback analytics collector for trying the game's analytics by
// hand. Set "analytics": {"collectorUrl": "http://127.0.0.1:<port>"} in the data folder's sdk.json;
// press Enter to print the events received since, one a line; end the input to stop.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "AnalyticsCollector.h"

int main(int argc, char** argv) {
    th::AnalyticsCollector collector;
    auto port = static_cast<std::uint16_t>(argc > 1 ? std::atoi(argv[1]) : 0);
    if (!collector.Start(port)) {
        std::fprintf(stderr, "analyticscollector: %s\n", collector.lastError().c_str());
        return 1;
    }
    std::printf("collecting on %s (end input to stop)\n", collector.baseUrl().c_str());
    std::fflush(stdout);
    std::size_t shown = 0;
    std::thread printer([&] {
        for (std::string line; std::getline(std::cin, line);) {
            auto events = collector.events();
            for (; shown < events.size(); ++shown)
                std::printf("%s\n", events[shown].dump().c_str());
            std::fflush(stdout);
        }
    });
    printer.join();
    auto events = collector.events();
    for (; shown < events.size(); ++shown)
        std::printf("%s\n", events[shown].dump().c_str());
    return 0;
}
