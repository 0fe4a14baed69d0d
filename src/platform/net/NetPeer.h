#pragma once

#include <cstdint>

#include "platform/net/NetEndPoint.h"

namespace th {

// A connected peer as the listener sees it: a value, safe to keep after the peer has gone (sends
// to a peer that is gone are refused). Ids are never reused within one manager.
struct NetPeer {
    std::uint32_t id = 0;
    NetEndPoint endPoint;

    bool operator==(const NetPeer&) const = default;
};

}  // namespace th
