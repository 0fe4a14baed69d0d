#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/net/ConnectionKey.h"
#include "platform/net/INetEventListener.h"
#include "platform/net/NetDataWriter.h"

struct _ENetHost;
struct _ENetPeer;
struct _ENetEvent;

namespace th {

// One UDP endpoint of the developer link, over ENet: reliable ordered channels to connected peers,
// plus datagrams without a connection (discovery) on the same socket, told apart from ENet's own
// traffic by a fixed prefix.
//
// A connection counts only once both sides have proved the connection key (ConnectionKey): the
// accepting side hands each proved request to the listener's OnConnectionRequest, and the
// connecting side drops a peer that cannot prove the key back. Messages of a peer still proving
// its key never reach the listener.
//
// Main thread only; nothing runs on other threads: events are delivered inside PollEvents.
class NetManager {
public:
    // Largest datagram sent or taken without a connection, and largest message of a connection.
    static constexpr std::size_t kMaxUnconnectedBytes = 1200;
    static constexpr std::size_t kMaxMessageBytes = 1024 * 1024;

    NetManager(INetEventListener& listener, std::uint8_t channelCount);
    ~NetManager();
    NetManager(const NetManager&) = delete;
    NetManager& operator=(const NetManager&) = delete;

    // Datagrams without a connection reach OnNetworkReceiveUnconnected only when this is on.
    bool unconnectedMessagesEnabled = false;
    // A peer that has not finished proving the key by then is dropped.
    int handshakeTimeoutMs = 5000;
    // Peers at once (connected, connecting and proving).
    int maxPeers = 8;

    // Binds to an IPv4 address and port (0: any free port). False, with lastError, when it cannot.
    bool Start(const std::string& bindAddress, std::uint16_t port);
    // Closes every connection (the peers are told) and the socket. Safe inside a callback: it then
    // happens when PollEvents returns.
    void Stop();
    bool isRunning() const { return host_ != nullptr; }
    std::uint16_t localPort() const { return localPort_; }
    const std::string& lastError() const { return lastError_; }

    // Sends what is queued, takes what arrived and tells the listener.
    void PollEvents();
    // Starts a connection that will prove `key`; the outcome arrives as OnPeerConnected or
    // OnPeerDisconnected.
    bool Connect(const std::string& address, std::uint16_t port, std::string key);
    // Reliable and ordered on `channel`. False when the peer is not connected or the message is
    // too large.
    bool Send(const NetPeer& peer, const NetDataWriter& writer, std::uint8_t channel);
    bool SendUnconnectedMessage(const NetDataWriter& writer, const NetEndPoint& target);
    // Lets unconnected datagrams go to a broadcast address (off by default).
    void SetBroadcastAllowed(bool allowed);
    // Closes one connection; the listener hears OnPeerDisconnected(DisconnectPeerCalled).
    void DisconnectPeer(const NetPeer& peer);
    std::vector<NetPeer> connectedPeers() const;

    // Called by the receive hook of the ENet host; not for callers.
    int Intercept(_ENetHost* host);

private:
    enum class Phase { AwaitChallenge, AwaitResponse, AwaitAccept, Connected };
    struct PeerState {
        NetPeer peer;
        bool outgoing = false;
        Phase phase = Phase::AwaitChallenge;
        std::string key;
        ConnectionKey::Nonce connecting{};
        ConnectionKey::Nonce accepting{};
        std::chrono::steady_clock::time_point started;
        bool closingLocally = false;
        bool silent = false;
        DisconnectReason localReason = DisconnectReason::DisconnectPeerCalled;
        int latencyMs = -1;
    };
    struct Unconnected {
        NetEndPoint from;
        std::vector<std::uint8_t> bytes;
    };

    void Handle(_ENetEvent& event);
    void OnConnect(_ENetPeer* peer);
    void OnReceive(_ENetPeer* peer, std::uint8_t channel, std::vector<std::uint8_t> bytes);
    void OnDisconnect(_ENetPeer* peer, std::uint32_t data);
    void Handshake(_ENetPeer* enetPeer, PeerState& state, NetDataReader& reader);
    // Closes a peer that is not (yet) connected: a failed handshake.
    void Refuse(_ENetPeer* enetPeer, PeerState& state, DisconnectReason reason, std::uint32_t code);
    bool SendRaw(_ENetPeer* peer, const NetDataWriter& writer, std::uint8_t channel);
    void DeliverQueued();
    void DropStaleHandshakes();
    void ReportLatency();
    _ENetPeer* Find(const NetPeer& peer) const;
    void Close();

    INetEventListener& listener_;
    std::uint8_t channelCount_;
    _ENetHost* host_ = nullptr;
    std::uint16_t localPort_ = 0;
    std::string lastError_;
    std::map<_ENetPeer*, PeerState> peers_;
    std::vector<Unconnected> unconnected_;
    std::vector<std::string> errors_;
    std::uint32_t nextPeerId_ = 1;
    bool polling_ = false;
    bool stopRequested_ = false;
};

}  // namespace th
