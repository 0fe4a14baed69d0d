/*
 * Runs the link to the desktop tool from Update, which polls the network, so that the handlers
 * below run, and then sends the queued debug lines. A discovery answer stores the tool's address
 * and starts a connection; once it stands, log batches go out and files come in. A file needs its
 * messages in order: the header opens the transfer, chunks fill their slots, and the finish
 * message must be in before the chunk marked last. Nothing is locked, so all calls belong on one
 * thread.
 */
#include "devlink/Client.h"

#include <algorithm>
#include <utility>

#include "devlink/FileManager.h"
#include "platform/log/Debug.h"

namespace th {

namespace {

// A batch stays well inside one message of the link.
constexpr std::size_t kMaxBatchBytes = 60000;

// A name fit for a log line: control characters shown as '?', long names cut.
std::string Printable(const std::string& name) {
    std::string out;
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be -61 there, less
    // than 0x20, and be shown as '?'.
    for (char c : name.substr(0, 80))
        out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    return out;
}

}  // namespace

std::vector<NetDataWriter> Client::_writerpool;

NetDataWriter Client::TakeWriter() {
    if (_writerpool.empty()) return NetDataWriter();
    NetDataWriter writer = std::move(_writerpool.back());
    _writerpool.pop_back();
    return writer;
}

void Client::ReturnWriter(NetDataWriter writer) {
    writer.Reset();
    _writerpool.push_back(std::move(writer));
}

Client::Client(DevLinkSettings settings)
    : _netClient(*this, ChannelCount), port(settings.discoveryPort), settings_(std::move(settings)) {
    // Answers to discovery come from a tool that is not connected yet, so these messages must be
    // enabled.
    _netClient.unconnectedMessagesEnabled = true;
    if (!_netClient.Start(settings_.bindAddress, 0)) {
        Debug::LogError("[CLIENT] Network error: " + _netClient.lastError());
        ClientState = State::Error;
    } else {
        // Sockets refuse to send to a broadcast address until this is allowed, so it comes before
        // the first request.
        if (DevLinkSettings::IsBroadcastAddress(settings_.discoveryAddress))
            _netClient.SetBroadcastAllowed(true);
        SendDiscovery();
    }
    FileManager::FileInit();
}

Client::~Client() {
    OnDestroy();
}

void Client::SendDiscovery() {
    if (settings_.discoveryAddress.empty()) return;
    lastDiscovery_ = std::chrono::steady_clock::now();
    NetDataWriter writer = TakeWriter();
    writer.PutString(NetConfig::ClientBroadcastData);
    writer.PutInt(_netClient.localPort());
    _netClient.SendUnconnectedMessage(writer, {settings_.discoveryAddress, settings_.discoveryPort});
    ReturnWriter(std::move(writer));
}

void Client::Update() {
    _netClient.PollEvents();
    // The text "Null" marks that no tool has been found. Polling first means an answer received in
    // this frame already stops the next request. An interval of 0 or less turns the repeats off
    // and leaves the constructor's request.
    if (ipAdress == "Null" && _netClient.isRunning() && settings_.discoveryIntervalMs > 0 &&
        std::chrono::steady_clock::now() - lastDiscovery_ >
            std::chrono::milliseconds(settings_.discoveryIntervalMs))
        SendDiscovery();
    if (!LogMessage.empty()) SendTotalDebugMessage();
}

void Client::OnDestroy() {
    _netClient.Stop();
    netPeer.reset();
}

void Client::SendNormalDebugMessage(const std::string& debugMessage) {
    // Both tests are needed: ClientState starts as Connected before any tool is there, and it can
    // be Error while a peer is still held.
    if (isConnected() && ClientState == State::Connected) LogMessage.push_back(debugMessage);
}

void Client::SendTotalDebugMessage() {
    // Lines queued before a disconnect stay in the list and go out after the next connection.
    if (!isConnected() || LogMessage.empty()) return;
    std::size_t next = 0;
    while (next < LogMessage.size()) {
        // As many lines as fit one batch (always at least one; a long line is cut by the writer).
        std::size_t end = next;
        // Each line counts its size plus 2: 600 lines of 98 bytes fill the 60000 exactly and the
        // 601st opens the next batch. The end == next test takes an oversized first line anyway;
        // without it the outer loop would never advance.
        std::size_t bytes = 0;
        while (end < LogMessage.size() &&
               (end == next || bytes + LogMessage[end].size() + 2 <= kMaxBatchBytes)) {
            bytes += std::min(LogMessage[end].size(), NetDataWriter::kMaxStringBytes) + 2;
            ++end;
        }
        NetDataWriter writer = TakeWriter();
        writer.PutByte(static_cast<std::uint8_t>(NormallMessageHead::DebugMessage));
        writer.PutInt(static_cast<std::int32_t>(end - next));
        for (std::size_t i = next; i < end; ++i)
            writer.PutString(LogMessage[i]);
        SendOnChannel(writer, Channel::NormallMessage);
        ReturnWriter(std::move(writer));
        next = end;
    }
    LogMessage.clear();
}

void Client::SendStringToClient(const std::string& message, Channel channel) {
    if (!isConnected()) return;
    NetDataWriter writer = TakeWriter();
    writer.PutString(message);
    SendOnChannel(writer, channel);
    ReturnWriter(std::move(writer));
}

bool Client::SendOnChannel(const NetDataWriter& writer, Channel channel) {
    return netPeer && _netClient.Send(*netPeer, writer, static_cast<std::uint8_t>(channel));
}

void Client::OnPeerConnected(const NetPeer& peer) {
    Debug::Log("[CLIENT] Connected to server: " + peer.endPoint.ToString());
    netPeer = peer;
    connecting_ = false;
    ClientState = State::Connected;
}

void Client::OnPeerDisconnected(const NetPeer& peer, DisconnectInfo info) {
    // Another peer (one that connected to us) going says nothing about the tool's connection.
    if (netPeer && peer.id != netPeer->id) return;
    // An event that comes while netPeer is empty passes the check too and leads to a new attempt
    // at the stored address. A half-received file is dropped and has to begin again with its
    // header.
    netPeer.reset();
    connecting_ = false;
    ResetTransfer();
    if (ipAdress == "Null") return;
    Debug::Log(std::string("[CLIENT] Disconnected: ") + DisconnectReasonName(info.reason));
    connecting_ = _netClient.Connect(ipAdress, settings_.discoveryPort, settings_.key);
    ClientState = State::DisConnected;
}

void Client::OnNetworkError(const NetEndPoint&, const std::string& error) {
    Debug::LogError("[CLIENT] Network error: " + error);
    ClientState = State::Error;
}

void Client::OnNetworkReceiveUnconnected(const NetEndPoint& remote, NetDataReader& reader) {
    std::string text;
    std::int32_t toolPort = 0;
    if (!reader.TryGetString(text)) return;
    if (text != NetConfig::ServerResponseData && text != NetConfig::ServerBroadcastData) return;
    // The range is checked before the cast to 16 bits below, where 65537 would turn into 1.
    if (!reader.TryGetInt(toolPort) || toolPort <= 0 || toolPort > 65535) return;
    // A tool announces itself until it is connected: one connection (or attempt) at a time.
    if (isConnected() || connecting_) return;
    ipAdress = remote.address;
    port = toolPort;
    Debug::Log("Discovered server at " + ipAdress);
    connecting_ = _netClient.Connect(ipAdress, static_cast<std::uint16_t>(port), settings_.key);
}

void Client::OnNetworkLatencyUpdate(const NetPeer&, int) {}

void Client::OnConnectionRequest(ConnectionRequest& request) {
    request.AcceptIfKey(settings_.key);
}

void Client::OnNetworkReceive(const NetPeer&, NetDataReader& reader, std::uint8_t channel) {
    std::uint8_t head = 0;
    if (!reader.TryGetByte(head)) return;
    // Head values are read as FileMessageHead below, so messages from other channels, whose
    // numbers may mean something else, must stop here.
    if (channel != static_cast<std::uint8_t>(Channel::File)) return;
    switch (static_cast<FileMessageHead>(head)) {
        case FileMessageHead::FileChunkSendFilsh: {
            std::string text;
            if (reader.TryGetString(text) && text == NetConfig::ServerSendFinish) filesendFinish = true;
            break;
        }
        case FileMessageHead::FileChunk:
            ReadFileChunk(reader);
            break;
        case FileMessageHead::FileClassSizeandName:
            if (ClientState == State::Connected) ReadFileHeader(reader);
            break;
    }
}

void Client::ReadFileHeader(NetDataReader& reader) {
    std::string name;
    std::int32_t length = 0;
    // A cut header returns before the reset, so a transfer under way survives it. A header refused
    // further down has already cleared fileName, and the chunks that follow it are refused.
    if (!reader.TryGetString(name) || !reader.TryGetInt(length)) {
        Debug::LogWarning("[CLIENT] Refused a file header: the message is cut short");
        return;
    }
    // Whatever was under way is given up: its chunks must not end up in the new file.
    ResetTransfer();
    if (!FileManager::IsSafeName(name)) {
        Debug::LogWarning("[CLIENT] Refused file \"" + Printable(name) +
                          "\": only plain names inside the download folder are accepted");
        return;
    }
    if (length < 0 || length > settings_.maxFileBytes) {
        Debug::LogWarning("[CLIENT] Refused file \"" + name + "\": announced size " + std::to_string(length) +
                          " is outside 0.." + std::to_string(settings_.maxFileBytes));
        return;
    }
    fileName = name;
    fileLength = length;
    FileManager::DelateFiles(fileName);
}

void Client::ReadFileChunk(NetDataReader& reader) {
    std::int32_t index = 0;
    std::int32_t count = 0;
    std::vector<std::uint8_t> bytes;
    bool last = false;
    if (!reader.TryGetInt(index) || !reader.TryGetInt(count)) return AbandonFile("the chunk is cut short");
    if (fileName.empty()) {
        Debug::LogWarning("[CLIENT] Refused a file chunk: no file was announced");
        return;
    }
    // With a length of exactly two chunks the last index is 1, and one byte more makes it 2. An
    // empty file still accepts index 0, so one empty chunk can complete it.
    std::int32_t lastIndex = fileLength == 0 ? 0 : (fileLength - 1) / NetConfig::SendChunkSize;
    if (index < 0 || index > lastIndex)
        return AbandonFile("chunk index " + std::to_string(index) + " is outside 0.." +
                           std::to_string(lastIndex));
    // A negative count must be caught before the cast to size_t below turns it into a huge size.
    if (count < 0 || count > NetConfig::SendChunkSize)
        return AbandonFile("chunk size " + std::to_string(count) + " is outside 0.." +
                           std::to_string(NetConfig::SendChunkSize));
    if (!reader.TryGetBytes(static_cast<std::size_t>(count), bytes) || !reader.TryGetBool(last))
        return AbandonFile("the chunk is cut short");
    auto slot = static_cast<std::size_t>(index);
    // A chunk sent again replaces the one in its slot, so the old bytes are taken off first: with
    // 900 of 1000 bytes received, resending a 400-byte chunk gives 900 - 400 + 400 = 900, not
    // 1300.
    std::int64_t replaced = slot < fileChunks.size() ? static_cast<std::int64_t>(fileChunks[slot].size()) : 0;
    if (static_cast<std::int64_t>(receivecout) - replaced + count > fileLength)
        return AbandonFile("the chunks would exceed the announced " + std::to_string(fileLength) + " bytes");

    if (fileChunks.size() <= slot) fileChunks.resize(slot + 1);
    fileChunks[slot] = std::move(bytes);
    receivecout = static_cast<std::int32_t>(receivecout - replaced + count);
    if (last && receivecout == fileLength && filesendFinish) StoreFile();
}

void Client::StoreFile() {
    filesendFinish = false;
    std::vector<std::uint8_t> buffer;
    buffer.reserve(static_cast<std::size_t>(receivecout));
    for (const auto& chunk : fileChunks)
        buffer.insert(buffer.end(), chunk.begin(), chunk.end());
    Debug::Log("[CLIENT] Received file: " + fileName);
    FileManager::Bytes2File(buffer, fileName);
    ClientState = State::Connected;
    // Has to follow Bytes2File, which still needs fileName.
    ResetTransfer();
    NetDataWriter writer = TakeWriter();
    writer.PutByte(static_cast<std::uint8_t>(FileMessageHead::FileChunkSendFilsh));
    writer.PutString(NetConfig::ReceiveString);
    SendOnChannel(writer, Channel::File);
    ReturnWriter(std::move(writer));
}

void Client::AbandonFile(const std::string& why) {
    Debug::LogWarning("[CLIENT] Refused file \"" + Printable(fileName) + "\": " + why);
    ResetTransfer();
}

void Client::ResetTransfer() {
    // An empty fileName is the mark for no open transfer: chunks still coming for an abandoned
    // file are refused until a new header is accepted.
    fileName.clear();
    fileLength = 0;
    receivecout = 0;
    fileChunks.clear();
    filesendFinish = false;
}

}  // namespace th
