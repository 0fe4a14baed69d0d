#pragma once

#include <cstdint>
#include <string>

#include "platform/net/ConnectionRequest.h"
#include "platform/net/DisconnectInfo.h"
#include "platform/net/NetDataReader.h"
#include "platform/net/NetEndPoint.h"
#include "platform/net/NetPeer.h"

namespace th {

// What a NetManager tells its owner, always from inside NetManager::PollEvents.
class INetEventListener {
public:
    virtual ~INetEventListener() = default;
    // A connection both sides have proved the key for.
    virtual void OnPeerConnected(const NetPeer& peer) = 0;
    virtual void OnPeerDisconnected(const NetPeer& peer, DisconnectInfo info) = 0;
    virtual void OnNetworkError(const NetEndPoint& endPoint, const std::string& error) = 0;
    // A message from a connected peer on one of the channels.
    virtual void OnNetworkReceive(const NetPeer& peer, NetDataReader& reader, std::uint8_t channel) = 0;
    // A datagram sent without a connection (discovery).
    virtual void OnNetworkReceiveUnconnected(const NetEndPoint& remote, NetDataReader& reader) = 0;
    virtual void OnNetworkLatencyUpdate(const NetPeer& peer, int latencyMs) = 0;
    virtual void OnConnectionRequest(ConnectionRequest& request) = 0;
};

}  // namespace th
