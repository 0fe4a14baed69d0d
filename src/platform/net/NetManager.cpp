/*
 * Runs connections over one ENet host and admits a peer only after both ends have proved the key.
 * PollEvents drives it all: it services ENet, delivers queued datagrams and errors, then passes
 * each event to Handle. An accepting side sends a challenge, the connecting side answers with a
 * response, and an accept finishes the exchange; peers_ holds each connection's phase meanwhile.
 * Start must succeed before Connect or any send can work, and a Stop made inside a callback takes
 * effect when PollEvents ends.
 */
#include "platform/net/NetManager.h"

#include <enet/enet.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace th {

namespace {

// Starts every datagram sent without a connection. ENet's own datagrams open with a peer id below
// the host's peer count, which never spells this.
constexpr std::uint8_t kUnconnectedPrefix[] = {'T', 'H', 'd', 'l', 'U', 'C', 0x01, 0x00};

// Handshake messages on channel 0 before a connection counts.
constexpr std::uint8_t kChallenge = 0xC1;
// After the tag byte a response holds a 16-byte nonce and a 32-byte proof, 49 bytes in all. An
// accept holds just a proof, 33 bytes.
constexpr std::uint8_t kResponse = 0xC2;
constexpr std::uint8_t kAccept = 0xC3;

// Disconnect codes carried by ENet's disconnect notice.
constexpr std::uint32_t kClosed = 1;
// None of the codes is 0, so a disconnect that carries no code falls through to the last branch of
// OnDisconnect.
constexpr std::uint32_t kRejected = 2;
constexpr std::uint32_t kInvalidProof = 3;

// ENet's intercept callback has no user pointer, so PollEvents leaves the manager here while it
// services the host. Being per thread, it keeps managers polled on different threads apart.
thread_local NetManager* tServicing = nullptr;

// Counts the managers holding the ENet library open, so the last one to close shuts it down. It is
// a plain int, so starts and closes must not overlap across threads.
int InitCount = 0;

int ENET_CALLBACK InterceptHook(ENetHost* host, ENetEvent*) {
    return tServicing ? tServicing->Intercept(host) : 0;
}

NetEndPoint EndPointOf(const ENetAddress& address) {
    char text[64] = {};
    enet_address_get_host_ip(&address, text, sizeof text);
    return {text, address.port};
}

// Takes numeric addresses only, with no name lookup. The port stays in host byte order, as ENet
// expects.
bool AddressOf(const std::string& text, std::uint16_t port, ENetAddress& address) {
    address.port = port;
    return !text.empty() && enet_address_set_host_ip(&address, text.c_str()) == 0;
}

template <std::size_t N>
bool ReadArray(NetDataReader& reader, std::array<std::uint8_t, N>& out) {
    std::vector<std::uint8_t> bytes;
    if (!reader.TryGetBytes(N, bytes)) return false;
    std::copy(bytes.begin(), bytes.end(), out.begin());
    return true;
}

}  // namespace

// At least one channel is needed, because the handshake runs on channel 0.
NetManager::NetManager(INetEventListener& listener, std::uint8_t channelCount)
    : listener_(listener), channelCount_(std::max<std::uint8_t>(channelCount, 1)) {}

NetManager::~NetManager() {
    polling_ = false;
    Close();
}

bool NetManager::Start(const std::string& bindAddress, std::uint16_t port) {
    // A running manager keeps its present address and port, whatever the arguments say.
    if (host_) return true;
    // The first manager to start initialises the library. From here on each failing exit must give
    // its count back, or the library would never be shut down.
    if (InitCount++ == 0 && enet_initialize() != 0) {
        InitCount = 0;
        lastError_ = "the network library could not start";
        return false;
    }
    ENetAddress address{};
    if (!AddressOf(bindAddress, port, address)) {
        lastError_ = "'" + bindAddress + "' is not an IPv4 address";
        if (--InitCount == 0) enet_deinitialize();
        return false;
    }
    host_ = enet_host_create(&address, static_cast<std::size_t>(std::max(maxPeers, 1)), channelCount_, 0, 0);
    if (!host_) {
        lastError_ = "cannot listen on " + bindAddress + ":" + std::to_string(port) + " (in use?)";
        if (--InitCount == 0) enet_deinitialize();
        return false;
    }
    host_->intercept = &InterceptHook;
    host_->maximumPacketSize = kMaxMessageBytes;
    host_->maximumWaitingData = 4 * kMaxMessageBytes;
    // Read back from the host, so asking for port 0 yields the port the system picked.
    localPort_ = host_->address.port;
    stopRequested_ = false;
    return true;
}

void NetManager::Stop() {
    if (polling_) {
        // Destroying the host here would pull it from under the loop in PollEvents, so that
        // function closes it at the end.
        stopRequested_ = true;
        return;
    }
    Close();
}

// Peers are notified before the host goes, and see RemoteConnectionClose. The local listener gets
// no OnPeerDisconnected for them, since enet_peer_disconnect_now raises no event.
void NetManager::Close() {
    if (!host_) return;
    for (auto& [enetPeer, state] : peers_)
        enet_peer_disconnect_now(enetPeer, kClosed);
    enet_host_flush(host_);
    enet_host_destroy(host_);
    host_ = nullptr;
    peers_.clear();
    unconnected_.clear();
    localPort_ = 0;
    if (--InitCount == 0) enet_deinitialize();
}

void NetManager::PollEvents() {
    // A listener that calls PollEvents from a callback returns at once here, without nested
    // servicing.
    if (!host_ || polling_) return;
    polling_ = true;
    ENetEvent event;
    for (;;) {
        tServicing = this;
        // The zero timeout means this never waits for traffic.
        int result = enet_host_service(host_, &event, 0);
        tServicing = nullptr;
        // Intercept only queues what it takes, and the listener hears of it here, once ENet has
        // finished servicing and can be called again.
        DeliverQueued();
        if (result < 0) {
            listener_.OnNetworkError({"0.0.0.0", localPort_}, "the socket failed");
            break;
        }
        if (result == 0 || stopRequested_) break;
        Handle(event);
        if (stopRequested_) break;
    }
    if (!stopRequested_) {
        DropStaleHandshakes();
        ReportLatency();
        // Sends what the callbacks queued during this round now instead of at the next poll.
        enet_host_flush(host_);
    }
    polling_ = false;
    if (stopRequested_) Close();
}

// Returning 1 tells ENet the datagram is dealt with, 0 lets ENet process it. Anything with the
// prefix is consumed, even when it is dropped because unconnected messages are off or the payload
// is too long.
int NetManager::Intercept(ENetHost* host) {
    constexpr std::size_t prefix = sizeof kUnconnectedPrefix;
    if (host->receivedDataLength < prefix || std::memcmp(host->receivedData, kUnconnectedPrefix, prefix) != 0)
        return 0;
    if (unconnectedMessagesEnabled && host->receivedDataLength <= prefix + kMaxUnconnectedBytes) {
        Unconnected message;
        message.from = EndPointOf(host->receivedAddress);
        message.bytes.assign(host->receivedData + prefix, host->receivedData + host->receivedDataLength);
        unconnected_.push_back(std::move(message));
    }
    return 1;
}

void NetManager::DeliverQueued() {
    // Taken out of the member first, because a callback may send and so add to errors_ during the
    // loop. Such new entries wait for the next delivery.
    std::vector<std::string> errors = std::move(errors_);
    errors_.clear();
    for (const std::string& error : errors)
        listener_.OnNetworkError({"0.0.0.0", localPort_}, error);
    std::vector<Unconnected> messages = std::move(unconnected_);
    unconnected_.clear();
    for (Unconnected& message : messages) {
        NetDataReader reader(message.bytes);
        listener_.OnNetworkReceiveUnconnected(message.from, reader);
    }
}

void NetManager::Handle(ENetEvent& event) {
    switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            OnConnect(event.peer);
            break;
        case ENET_EVENT_TYPE_RECEIVE: {
            std::vector<std::uint8_t> bytes(event.packet->data,
                                            event.packet->data + event.packet->dataLength);
            // A received packet belongs to the receiver, so it is destroyed once its bytes are
            // copied, before any callback runs.
            enet_packet_destroy(event.packet);
            OnReceive(event.peer, event.channelID, std::move(bytes));
            break;
        }
        case ENET_EVENT_TYPE_DISCONNECT:
            OnDisconnect(event.peer, event.data);
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
    }
}

void NetManager::OnConnect(ENetPeer* enetPeer) {
    auto it = peers_.find(enetPeer);
    if (it != peers_.end() && it->second.outgoing) return;  // our attempt: now wait for the challenge
    PeerState state;
    state.peer = {nextPeerId_++, EndPointOf(enetPeer->address)};
    state.outgoing = false;
    state.phase = Phase::AwaitResponse;
    state.accepting = ConnectionKey::RandomNonce();
    state.started = std::chrono::steady_clock::now();
    PeerState& stored = peers_[enetPeer] = std::move(state);
    NetDataWriter challenge;
    challenge.PutByte(kChallenge);
    challenge.PutBytes(stored.accepting);
    SendRaw(enetPeer, challenge, 0);
}

void NetManager::OnReceive(ENetPeer* enetPeer, std::uint8_t channel, std::vector<std::uint8_t> bytes) {
    auto it = peers_.find(enetPeer);
    if (it == peers_.end()) return;
    NetDataReader reader(bytes);
    // Until the phase is Connected, no message reaches the listener: channel 0 goes to the
    // handshake and any other channel ends the connection.
    if (it->second.phase != Phase::Connected) {
        if (channel == 0) {
            Handshake(enetPeer, it->second, reader);
        } else {
            Refuse(enetPeer, it->second, DisconnectReason::InvalidProof, kInvalidProof);
        }
        return;
    }
    if (channel >= channelCount_) return;
    NetPeer peer = it->second.peer;
    listener_.OnNetworkReceive(peer, reader, channel);
}

// Each accepted message must fit the current phase, have the right tag and end exactly where
// expected. The outgoing side moves from AwaitChallenge through AwaitAccept to Connected, the
// incoming side from AwaitResponse straight to Connected. Everything else drops to the Refuse at
// the bottom.
void NetManager::Handshake(ENetPeer* enetPeer, PeerState& state, NetDataReader& reader) {
    std::uint8_t tag = 0;
    reader.TryGetByte(tag);
    // Phase and tag are tested before ReadArray, so a message that doesn't fit can't overwrite a
    // stored nonce or use up bytes the later branches need.
    if (state.phase == Phase::AwaitChallenge && tag == kChallenge && ReadArray(reader, state.accepting) &&
        reader.EndOfData()) {
        state.connecting = ConnectionKey::RandomNonce();
        NetDataWriter response;
        response.PutByte(kResponse);
        response.PutBytes(state.connecting);
        response.PutBytes(ConnectionKey::Prove(state.key, ConnectionKey::Role::Connecting, state.connecting,
                                               state.accepting));
        state.phase = Phase::AwaitAccept;
        SendRaw(enetPeer, response, 0);
        return;
    }
    ConnectionKey::Proof proof{};
    if (state.phase == Phase::AwaitResponse && tag == kResponse && ReadArray(reader, state.connecting) &&
        ReadArray(reader, proof) && reader.EndOfData()) {
        ConnectionRequest request(state.peer.endPoint, state.connecting, state.accepting, proof);
        listener_.OnConnectionRequest(request);
        // The listener may have stopped us, or the entry may have gone meanwhile.
        auto again = peers_.find(enetPeer);
        if (!host_ || again == peers_.end()) return;
        PeerState& live = again->second;
        if (!request.accepted()) {
            live.silent = true;
            Refuse(enetPeer, live, DisconnectReason::ConnectionRejected, kRejected);
            return;
        }
        NetDataWriter accept;
        accept.PutByte(kAccept);
        // Proves to the connecting side that this end holds the key too. The key is the one the
        // listener gave to AcceptIfKey.
        accept.PutBytes(ConnectionKey::Prove(request.acceptedKey(), ConnectionKey::Role::Accepting,
                                             live.connecting, live.accepting));
        SendRaw(enetPeer, accept, 0);
        // Set before the callback, because Find only returns connected peers and the listener may
        // want to send right away. The accept is already queued, so messages on channel 0 arrive
        // behind it.
        live.phase = Phase::Connected;
        NetPeer peer = live.peer;
        listener_.OnPeerConnected(peer);
        return;
    }
    // The connecting side checks the accept against its own key with the Accepting role, so its
    // own earlier proof would not match.
    if (state.phase == Phase::AwaitAccept && tag == kAccept && ReadArray(reader, proof) &&
        reader.EndOfData() &&
        ConnectionKey::Matches(ConnectionKey::Prove(state.key, ConnectionKey::Role::Accepting,
                                                    state.connecting, state.accepting),
                               proof)) {
        state.phase = Phase::Connected;
        state.key.clear();
        NetPeer peer = state.peer;
        listener_.OnPeerConnected(peer);
        return;
    }
    Refuse(enetPeer, state, DisconnectReason::InvalidProof, kInvalidProof);
}

// The entry stays in peers_ with its reason, and when ENet reports the disconnect, OnDisconnect
// prefers that reason to the code.
void NetManager::Refuse(ENetPeer* enetPeer, PeerState& state, DisconnectReason reason, std::uint32_t code) {
    state.closingLocally = true;
    state.localReason = reason;
    // An incoming peer that never connected is nobody's business but ours.
    if (!state.outgoing) state.silent = true;
    enet_peer_disconnect(enetPeer, code);
}

void NetManager::OnDisconnect(ENetPeer* enetPeer, std::uint32_t data) {
    auto it = peers_.find(enetPeer);
    if (it == peers_.end()) return;
    // Moved out and erased before the callback, so a listener that asks for connectedPeers no
    // longer finds this one.
    PeerState state = std::move(it->second);
    peers_.erase(it);
    if (state.silent) return;
    bool wasConnected = state.phase == Phase::Connected;
    // An incoming peer that never finished the handshake was never announced, so its end isn't
    // either.
    if (!wasConnected && !state.outgoing) return;
    DisconnectInfo info;
    if (state.closingLocally) {
        info.reason = state.localReason;
    } else if (data == kRejected) {
        info.reason = DisconnectReason::ConnectionRejected;
    } else if (data == kInvalidProof) {
        info.reason = DisconnectReason::InvalidProof;
    } else if (data == kClosed) {
        info.reason = DisconnectReason::RemoteConnectionClose;
    } else {
        // Without a known code, the phase decides: an established link timed out, an outgoing
        // attempt failed.
        info.reason = wasConnected ? DisconnectReason::Timeout : DisconnectReason::ConnectionFailed;
    }
    listener_.OnPeerDisconnected(state.peer, info);
}

void NetManager::DropStaleHandshakes() {
    auto now = std::chrono::steady_clock::now();
    for (auto& [enetPeer, state] : peers_) {
        // Entries already closing are skipped, or a second Refuse would overwrite their stored
        // reason.
        if (state.phase == Phase::Connected || state.closingLocally) continue;
        if (now - state.started > std::chrono::milliseconds(handshakeTimeoutMs))
            Refuse(enetPeer, state, DisconnectReason::ConnectionFailed, kInvalidProof);
    }
}

void NetManager::ReportLatency() {
    // Collected first and reported after the loop, since a callback may alter peers_, for example
    // through Connect.
    std::vector<std::pair<NetPeer, int>> changed;
    for (auto& [enetPeer, state] : peers_) {
        if (state.phase != Phase::Connected) continue;
        // Half the round trip in whole milliseconds: 50 and 51 both give 25, so a change between
        // them is not reported.
        int latency = static_cast<int>(enetPeer->roundTripTime / 2);
        if (latency != state.latencyMs) {
            state.latencyMs = latency;
            changed.emplace_back(state.peer, latency);
        }
    }
    for (const auto& [peer, latency] : changed)
        listener_.OnNetworkLatencyUpdate(peer, latency);
}

// True means only that the attempt has begun. The key stays in the peer's state until the accept
// has been checked.
bool NetManager::Connect(const std::string& address, std::uint16_t port, std::string key) {
    if (!host_) return false;
    ENetAddress target{};
    if (!AddressOf(address, port, target)) return false;
    ENetPeer* enetPeer = enet_host_connect(host_, &target, channelCount_, 0);
    if (!enetPeer) return false;
    PeerState state;
    state.peer = {nextPeerId_++, EndPointOf(target)};
    state.outgoing = true;
    state.phase = Phase::AwaitChallenge;
    state.key = std::move(key);
    state.started = std::chrono::steady_clock::now();
    peers_[enetPeer] = std::move(state);
    return true;
}

bool NetManager::SendRaw(ENetPeer* peer, const NetDataWriter& writer, std::uint8_t channel) {
    if (writer.size() > kMaxMessageBytes || channel >= channelCount_) return false;
    ENetPacket* packet = enet_packet_create(writer.data().data(), writer.size(), ENET_PACKET_FLAG_RELIABLE);
    if (!packet) return false;
    // ENet takes ownership of the packet only when the send succeeds; on failure it must be
    // destroyed here.
    if (enet_peer_send(peer, channel, packet) != 0) {
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

// Matches on our own id, because ENet reuses its peer slots for later connections. Peers still in
// the handshake or already closing are not found, so Send fails for them.
ENetPeer* NetManager::Find(const NetPeer& peer) const {
    for (const auto& [enetPeer, state] : peers_)
        if (state.peer.id == peer.id && state.phase == Phase::Connected && !state.closingLocally)
            return enetPeer;
    return nullptr;
}

bool NetManager::Send(const NetPeer& peer, const NetDataWriter& writer, std::uint8_t channel) {
    ENetPeer* enetPeer = Find(peer);
    return enetPeer && SendRaw(enetPeer, writer, channel);
}

bool NetManager::SendUnconnectedMessage(const NetDataWriter& writer, const NetEndPoint& target) {
    if (!host_ || writer.size() > kMaxUnconnectedBytes) return false;
    ENetAddress address{};
    if (!AddressOf(target.address, target.port, address)) return false;
    std::vector<std::uint8_t> datagram(std::begin(kUnconnectedPrefix), std::end(kUnconnectedPrefix));
    datagram.insert(datagram.end(), writer.data().begin(), writer.data().end());
    ENetBuffer buffer;
    buffer.data = datagram.data();
    buffer.dataLength = datagram.size();
    // Goes straight to the socket, outside any ENet connection, so nothing resends a lost
    // datagram.
    if (enet_socket_send(host_->socket, &address, &buffer, 1) < 0) {
        // Queued rather than reported on the spot, so the listener hears of it from within
        // PollEvents.
        errors_.push_back("could not send to " + target.ToString());
        return false;
    }
    return true;
}

// The option belongs to the current socket: it does nothing before Start and must be set again
// after a restart.
void NetManager::SetBroadcastAllowed(bool allowed) {
    if (host_) enet_socket_set_option(host_->socket, ENET_SOCKOPT_BROADCAST, allowed ? 1 : 0);
}

void NetManager::DisconnectPeer(const NetPeer& peer) {
    ENetPeer* enetPeer = Find(peer);
    if (!enetPeer) return;
    // Find has just returned this key, so the lookup can't insert a new entry. Once it is marked
    // as closing, a second call finds nothing and returns early.
    PeerState& state = peers_[enetPeer];
    state.closingLocally = true;
    state.localReason = DisconnectReason::DisconnectPeerCalled;
    enet_peer_disconnect(enetPeer, kClosed);
}

std::vector<NetPeer> NetManager::connectedPeers() const {
    std::vector<NetPeer> out;
    for (const auto& [enetPeer, state] : peers_)
        if (state.phase == Phase::Connected && !state.closingLocally) out.push_back(state.peer);
    // Ids are handed out in rising order, so the list runs from the oldest connection to the
    // newest, whatever order the map has.
    std::sort(out.begin(), out.end(), [](const NetPeer& a, const NetPeer& b) { return a.id < b.id; });
    return out;
}

}  // namespace th
