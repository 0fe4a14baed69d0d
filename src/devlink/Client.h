#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "devlink/DevLinkSettings.h"
#include "devlink/NetConfig.h"
#include "devlink/State.h"
#include "platform/net/INetEventListener.h"
#include "platform/net/NetDataWriter.h"
#include "platform/net/NetManager.h"

namespace th {

// The game's end of the developer link: finds the desktop tool (a discovery request, or the tool's
// own announcement), connects to it with the connection key, stores the files it pushes in the
// download folder and sends it the game's debug lines in batches.
//
// The owner creates it, calls Update every frame and OnDestroy at shutdown; every handler runs
// inside Update. What the tool sends is checked before it is used: file names must be plain names,
// chunks must fit the announced length, and a file is written only once it is complete.
class Client : public INetEventListener {
public:
    explicit Client(DevLinkSettings settings = DevLinkSettings::Load());
    ~Client() override;
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    void Update();
    void OnDestroy();
    // Queues a line for the next batch while a tool is connected; dropped otherwise.
    void SendNormalDebugMessage(const std::string& debugMessage);
    // Sends the waiting lines as one batch (or a few, when they are very long) on the message channel.
    void SendTotalDebugMessage();
    void SendStringToClient(const std::string& message, Channel channel);

    // --- networking events ---
    void OnPeerConnected(const NetPeer& peer) override;
    void OnPeerDisconnected(const NetPeer& peer, DisconnectInfo info) override;
    void OnNetworkError(const NetEndPoint& endPoint, const std::string& error) override;
    void OnNetworkReceiveUnconnected(const NetEndPoint& remote, NetDataReader& reader) override;
    void OnNetworkLatencyUpdate(const NetPeer& peer, int latencyMs) override;
    void OnConnectionRequest(ConnectionRequest& request) override;
    void OnNetworkReceive(const NetPeer& peer, NetDataReader& reader, std::uint8_t channel) override;

    const DevLinkSettings& settings() const { return settings_; }
    // The port the link's socket is bound to (the tool's announcements reach it there).
    std::uint16_t localPort() const { return _netClient.localPort(); }
    bool isConnected() const { return netPeer.has_value(); }

    NetManager _netClient;
    std::optional<NetPeer> netPeer;
    std::string ipAdress = "Null";
    std::int32_t port = NetConfig::Port;
    std::int32_t receivecout = 0;
    std::vector<std::vector<std::uint8_t>> fileChunks;
    std::string fileName;
    std::int32_t fileLength = 0;
    bool filesendFinish = false;
    std::vector<std::string> LogMessage;
    State ClientState = State::Connected;

private:
    void SendDiscovery();
    void ReadFileHeader(NetDataReader& reader);
    void ReadFileChunk(NetDataReader& reader);
    void StoreFile();
    void AbandonFile(const std::string& why);
    void ResetTransfer();
    bool SendOnChannel(const NetDataWriter& writer, Channel channel);

    static NetDataWriter TakeWriter();
    static void ReturnWriter(NetDataWriter writer);
    static std::vector<NetDataWriter> _writerpool;

    DevLinkSettings settings_;
    // A connection attempt is under way (further announcements wait for its outcome).
    bool connecting_ = false;
    std::chrono::steady_clock::time_point lastDiscovery_;
};

}  // namespace th
