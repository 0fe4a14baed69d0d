#pragma once

#include <cstdint>

namespace th {

// The developer link's protocol constants, shared with the desktop debug tool.
struct NetConfig {
    static constexpr std::uint16_t Port = 8080;
    static constexpr const char* ClientBroadcastData = "ClientDISCOVER_REQUEST";
    static constexpr const char* ClientResponseData = "ClientDISCOVER_RESPONSE";
    static constexpr const char* ServerBroadcastData = "ServerDISCOVER_REQUEST";
    static constexpr const char* ServerResponseData = "ServerDISCOVER_RESPONSE";
    // The default of the connection key setting (DevLinkSettings::key); the key in use is a setting.
    static constexpr const char* KeyPassword = "PlumRiverGate4417";
    static constexpr int SendChunkSize = 10240;
    static constexpr const char* ReceiveString = "Receive";
    static constexpr const char* ServerSendFinish = "SendFinish";
};

// Channels of a connection; every message on them is reliable and ordered.
enum class Channel : std::uint8_t { CoreCommands = 0, NormallMessage = 1, RealTimeMessage = 2, File = 3 };
constexpr std::uint8_t ChannelCount = 4;

// First byte of a message, per channel. The core and real-time channels define no heads yet.
enum class NormallMessageHead : std::uint8_t { DebugMessage = 0 };
enum class FileMessageHead : std::uint8_t { FileClassSizeandName = 0, FileChunk = 1, FileChunkSendFilsh = 2 };
enum class CoreMessageHead : std::uint8_t {};
enum class RealtimeHead : std::uint8_t {};

}  // namespace th
