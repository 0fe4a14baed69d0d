#pragma once

#include <cstdint>
#include <string>

#include "devlink/NetConfig.h"

namespace th {

// Where the developer link looks for the desktop tool and what it shares with it. Desktop builds
// stay on this machine: discovery goes to loopback unless a broadcast address is configured.
struct DevLinkSettings {
    // The connection key shared with the tool. Never logged or shown.
    std::string key = NetConfig::KeyPassword;
    // Where the discovery request goes ("255.255.255.255" or a subnet's broadcast address to find a
    // tool on the local network); empty: no discovery request is sent.
    std::string discoveryAddress = "127.0.0.1";
    // The tool's port: discovery goes there and a lost connection is retried there.
    std::uint16_t discoveryPort = NetConfig::Port;
    // The request is repeated this often until a tool is found (a tool started after the game
    // still finds it); 0: only once, at start.
    int discoveryIntervalMs = 3000;
    // The address the link's socket binds to ("0.0.0.0" to hear a tool on the local network).
    std::string bindAddress = "127.0.0.1";
    // Largest file a tool may announce.
    std::int32_t maxFileBytes = 256 * 1024 * 1024;

    // The defaults, overridden by "devlink.json" in the persistent data folder when present
    // ({"key", "discoveryAddress", "discoveryPort", "bindAddress", "maxFileBytes"}); a malformed
    // file is logged and ignored.
    static DevLinkSettings Load();
    // True when the address is a broadcast address (the socket must allow broadcasting).
    static bool IsBroadcastAddress(const std::string& address);
};

}  // namespace th
