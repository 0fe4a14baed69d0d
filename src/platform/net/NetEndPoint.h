#pragma once

#include <cstdint>
#include <string>

namespace th {

// An IPv4 address ("127.0.0.1") and port.
struct NetEndPoint {
    std::string address;
    std::uint16_t port = 0;

    std::string ToString() const { return address + ":" + std::to_string(port); }
    bool operator==(const NetEndPoint&) const = default;
};

}  // namespace th
