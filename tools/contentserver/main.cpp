// contentserver: serves a content folder (the remote catalog and bundles) on 127.0.0.1 for trying
// content updates by hand, with the same faults the tests inject.
//
//   contentserver --root DIR [--port N] [--delay-ms N] [--chunk BYTES --chunk-delay-ms N]
//                 [--drop-after BYTES] [--corrupt] [--status CODE] [--fault-path /path]
//
// Runs until interrupted (Ctrl-C or SIGTERM).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <unistd.h>

#include "ContentServer.h"

namespace {

// Written by the signal handler and polled by main; volatile sig_atomic_t is a type the language
// lets a handler write.
volatile std::sig_atomic_t g_stop = 0;

// Only sets the flag: stopping the server takes a lock and joins threads, which a signal handler
// must not do.
void OnSignal(int) {
    g_stop = 1;
}

int Usage() {
    std::fprintf(
        stderr,
        "usage: contentserver --root DIR [--port N] [--delay-ms N] [--chunk BYTES] "
        "[--chunk-delay-ms N] [--drop-after BYTES] [--corrupt] [--status CODE] [--fault-path PATH]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string root;
    std::string faultPath = "*";
    long port = 0;
    bool faulty = false;
    th::ContentFault fault;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Moves i on to the option's value, so the loop does not take it for an option; null when
        // the command line ends first.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        auto number = [&](long& out) {
            const char* v = next();
            if (!v) return false;
            char* end = nullptr;
            out = std::strtol(v, &end, 10);
            // The whole argument has to be a number: "80x" stops at the x and is refused.
            return end && *end == '\0';
        };
        long value = 0;
        if (arg == "--root") {
            const char* v = next();
            if (!v) return Usage();
            root = v;
        } else if (arg == "--port") {
            if (!number(port) || port < 0 || port > 65535) return Usage();
        } else if (arg == "--fault-path") {
            const char* v = next();
            if (!v) return Usage();
            faultPath = v;
        } else if (arg == "--corrupt") {
            fault.corrupt = faulty = true;
        } else if (arg == "--delay-ms" && number(value)) {
            fault.delayMs = static_cast<int>(value);
            faulty = true;
        } else if (arg == "--chunk" && number(value)) {
            fault.chunkBytes = static_cast<int>(value);
            faulty = true;
        } else if (arg == "--chunk-delay-ms" && number(value)) {
            fault.chunkDelayMs = static_cast<int>(value);
            faulty = true;
        } else if (arg == "--drop-after" && number(value)) {
            fault.dropAfterBytes = value;
            faulty = true;
        } else if (arg == "--status" && number(value)) {
            fault.status = static_cast<int>(value);
            faulty = true;
        } else {
            // Also reached when a numeric option has a missing or malformed value, since its own
            // branch is then not taken.
            return Usage();
        }
    }
    if (root.empty()) return Usage();

    th::ContentServer server(root);
    // Set before Start so that the first request already meets it. `times` keeps its default of
    // -1, so the fault lasts for the whole run.
    if (faulty) server.SetFault(faultPath, fault);
    if (!server.Start(static_cast<std::uint16_t>(port))) {
        std::fprintf(stderr, "contentserver: %s\n", server.lastError().c_str());
        return 1;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::printf("contentserver: serving %s at %s/\n", root.c_str(), server.baseUrl().c_str());
    std::fflush(stdout);
    // The signal may be handled on one of the server's threads and leave this sleep undisturbed,
    // so the flag is looked at every 100 ms.
    while (!g_stop)
        ::usleep(100 * 1000);
    server.Stop();
    return 0;
}
