#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "devlink/NetConfig.h"
#include "platform/net/INetEventListener.h"
#include "platform/net/NetManager.h"

namespace th::devtool {

struct DevToolSettings {
    // Shared with the game; never printed.
    std::string key = NetConfig::KeyPassword;
    std::string bindAddress = "127.0.0.1";
    std::uint16_t port = NetConfig::Port;
    // Where the tool announces itself while no game is connected (a game's own port); the game's
    // discovery requests are answered wherever they come from.
    std::vector<NetEndPoint> announceTo;
    int announceIntervalMs = 1000;
    // A pushed file the game has not acknowledged by then fails the push.
    int ackTimeoutMs = 30000;
};

// One file to push: what to read and the name the game stores it under.
struct PushItem {
    std::string path;
    std::string name;
};

// The desktop end of the developer link: answers the game's discovery and announces itself,
// accepts the game's connection when it proves the key, prints the debug lines the game sends and
// pushes files to it (header, chunks of SendChunkSize, the end-of-file notice before the last
// chunk, then the game's acknowledgement before the next file).
//
// Everything runs inside Poll, on the caller's thread.
class DevTool : public INetEventListener {
public:
    explicit DevTool(DevToolSettings settings);
    ~DevTool() override;

    bool Start();
    void Stop();
    const std::string& lastError() const { return net_.lastError(); }
    std::uint16_t localPort() const { return net_.localPort(); }
    void Poll();

    bool gameConnected() const { return game_.has_value(); }
    const std::optional<NetPeer>& game() const { return game_; }
    // Closes the game's connection (the game retries on its discovery port).
    void DisconnectGame();

    // --- pushing files ---
    // Queues files; false with `error` when one cannot be read or its name is not a plain name.
    bool QueuePush(const std::vector<PushItem>& items, std::string& error);
    bool pushing() const { return !queue_.empty() || current_.has_value(); }
    int filesAcknowledged() const { return acknowledged_; }
    const std::string& pushError() const { return pushError_; }
    // Bytes of the current file handed to the link, and its size.
    std::function<void(const std::string& name, std::int64_t sent, std::int64_t total)> onProgress;

    // --- single messages, for a peer that wants to send them its own way ---
    bool SendHeader(const std::string& name, std::int32_t length);
    bool SendChunk(std::int32_t index, const std::vector<std::uint8_t>& bytes, bool last);
    bool SendFinishNotice();
    bool SendRaw(std::uint8_t channel, const NetDataWriter& writer);

    // --- what the game said ---
    std::function<void(const std::string& line)> onDebugLine;
    std::function<void(const std::string& status)> onStatus;
    // The count of every debug batch received, in order.
    const std::vector<int>& batchCounts() const { return batchCounts_; }
    const std::vector<std::string>& debugLines() const { return debugLines_; }

    void OnPeerConnected(const NetPeer& peer) override;
    void OnPeerDisconnected(const NetPeer& peer, DisconnectInfo info) override;
    void OnNetworkError(const NetEndPoint& endPoint, const std::string& error) override;
    void OnNetworkReceive(const NetPeer& peer, NetDataReader& reader, std::uint8_t channel) override;
    void OnNetworkReceiveUnconnected(const NetEndPoint& remote, NetDataReader& reader) override;
    void OnNetworkLatencyUpdate(const NetPeer& peer, int latencyMs) override;
    void OnConnectionRequest(ConnectionRequest& request) override;

private:
    struct Transfer {
        std::string name;
        std::vector<std::uint8_t> bytes;
        std::int32_t nextChunk = 0;
        bool headerSent = false;
        bool allSent = false;
        std::chrono::steady_clock::time_point sentAt;
    };
    void Announce();
    void AdvancePush();
    void FailPush(const std::string& why);
    void Status(const std::string& text);
    void ReadDebugBatch(NetDataReader& reader);

    DevToolSettings settings_;
    NetManager net_;
    std::optional<NetPeer> game_;
    std::deque<Transfer> queue_;
    std::optional<Transfer> current_;
    int acknowledged_ = 0;
    std::string pushError_;
    std::vector<int> batchCounts_;
    std::vector<std::string> debugLines_;
    std::chrono::steady_clock::time_point lastAnnounce_{};
};

}  // namespace th::devtool
