/*
 * Runs the desktop side of the link as a small state machine driven by Poll. Network events come
 * first and set or clear game_, the peer that sends go to; then the tool announces itself if no
 * game is there, and AdvancePush moves the file in current_ a step further. Files wait in queue_
 * until a game is connected, and a file leaves current_ either on the game's acknowledgement or
 * through FailPush. Start has to come before polling, and a caller learns how a push went from
 * pushError() and pushing().
 */
#include "devtool/DevTool.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <utility>

#include "devlink/FileManager.h"

namespace th::devtool {

namespace {

// Chunks handed to the link per poll: enough to keep it busy without queueing a whole big file.
constexpr int kChunksPerPoll = 16;

std::uint8_t ChannelByte(Channel channel) {
    return static_cast<std::uint8_t>(channel);
}

}  // namespace

DevTool::DevTool(DevToolSettings settings) : settings_(std::move(settings)), net_(*this, ChannelCount) {
    // Discovery messages come from end points without a connection; this setting lets them reach
    // OnNetworkReceiveUnconnected.
    net_.unconnectedMessagesEnabled = true;
}

DevTool::~DevTool() {
    Stop();
}

bool DevTool::Start() {
    return net_.Start(settings_.bindAddress, settings_.port);
}

void DevTool::Stop() {
    net_.Stop();
    game_.reset();
}

void DevTool::Status(const std::string& text) {
    if (onStatus) onStatus(text);
}

void DevTool::Poll() {
    // Events go first, so a game that connects or leaves during this poll already counts for the
    // two steps below.
    net_.PollEvents();
    if (!game_) Announce();
    AdvancePush();
}

void DevTool::Announce() {
    auto now = std::chrono::steady_clock::now();
    if (settings_.announceTo.empty() ||
        now - lastAnnounce_ < std::chrono::milliseconds(settings_.announceIntervalMs))
        return;
    lastAnnounce_ = now;
    NetDataWriter writer;
    writer.PutString(NetConfig::ServerBroadcastData);
    writer.PutInt(net_.localPort());
    for (const NetEndPoint& target : settings_.announceTo)
        net_.SendUnconnectedMessage(writer, target);
}

void DevTool::DisconnectGame() {
    if (game_) net_.DisconnectPeer(*game_);
}

// All or nothing: files are read whole into a local list and move to queue_ only after the last
// one passes, so a bad third file leaves the first two unqueued. Later changes on disk do not
// affect a queued file.
bool DevTool::QueuePush(const std::vector<PushItem>& items, std::string& error) {
    std::vector<Transfer> files;
    for (const PushItem& item : items) {
        if (!FileManager::IsSafeName(item.name)) {
            error = "'" + item.name + "' is not a plain file name (no folders, no '..')";
            return false;
        }
        std::ifstream in(item.path, std::ios::binary);
        if (!in) {
            error = "cannot read " + item.path;
            return false;
        }
        Transfer t;
        t.name = item.name;
        t.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // The header carries the length as a signed 32-bit number, so 2147483647 bytes is the most
        // it can state.
        if (t.bytes.size() > 0x7fffffffu) {
            error = item.path + " is larger than the link can announce";
            return false;
        }
        files.push_back(std::move(t));
    }
    for (Transfer& t : files)
        queue_.push_back(std::move(t));
    // Forgets an earlier failure, which a caller polling pushError() would otherwise take for this
    // push's.
    pushError_.clear();
    return true;
}

// One failure drops every waiting file, not just the current one. The text must not live inside
// queue_ or current_, because Status still reads it after both are cleared. Callers holding a
// reference into current_ must return right after this.
void DevTool::FailPush(const std::string& why) {
    pushError_ = why;
    queue_.clear();
    current_.reset();
    Status("push failed: " + why);
}

void DevTool::AdvancePush() {
    // A new file starts only once current_ is empty, which keeps one file in flight until it is
    // acknowledged. Without a game the queue simply waits, so files may be queued before the game
    // connects.
    if (!current_ && !queue_.empty() && game_) {
        current_ = std::move(queue_.front());
        queue_.pop_front();
    }
    if (!current_ || !game_) return;
    Transfer& t = *current_;
    auto total = static_cast<std::int32_t>(t.bytes.size());
    if (!t.headerSent) {
        t.headerSent = SendHeader(t.name, total);
        if (!t.headerSent) return FailPush("the game's connection refused the file header");
    }
    // Rounds up: SendChunkSize + 1 bytes make 2 chunks. An empty file still gets one empty chunk,
    // since it is the chunk marked last that carries the end of the transfer.
    std::int32_t chunks =
        std::max<std::int32_t>(1, (total + NetConfig::SendChunkSize - 1) / NetConfig::SendChunkSize);
    // nextChunk keeps its place between polls: 40 chunks go out as 16, 16 and 8. Once it reaches
    // the chunk count, later polls skip the loop and just watch the timeout below.
    for (int sent = 0; sent < kChunksPerPoll && t.nextChunk < chunks; ++sent) {
        std::int32_t index = t.nextChunk;
        bool last = index == chunks - 1;
        // The game writes the file when the last chunk arrives after the end-of-file notice.
        if (last && !SendFinishNotice())
            return FailPush("the game's connection refused the end-of-file notice");
        // The index is widened before multiplying so that the offset is not computed in 32 bits;
        // the end is cut to the file size for a short last chunk.
        auto begin = t.bytes.begin() + static_cast<std::ptrdiff_t>(index) * NetConfig::SendChunkSize;
        auto end =
            t.bytes.begin() + std::min<std::ptrdiff_t>(
                                  static_cast<std::ptrdiff_t>(index + 1) * NetConfig::SendChunkSize, total);
        if (!SendChunk(index, std::vector<std::uint8_t>(begin, end), last))
            return FailPush("the game's connection refused a chunk");
        ++t.nextChunk;
        // Counted in whole chunks and capped at the size, so a short last chunk reports exactly
        // the total.
        if (onProgress)
            onProgress(t.name,
                       std::min<std::int64_t>(
                           static_cast<std::int64_t>(t.nextChunk) * NetConfig::SendChunkSize, total),
                       total);
        if (last) {
            t.allSent = true;
            t.sentAt = std::chrono::steady_clock::now();
        }
    }
    // The wait is measured from the last chunk, so a slow transfer does not use up the time
    // allowed for the acknowledgement.
    if (t.allSent &&
        std::chrono::steady_clock::now() - t.sentAt > std::chrono::milliseconds(settings_.ackTimeoutMs))
        FailPush("the game did not confirm " + t.name);
}

bool DevTool::SendHeader(const std::string& name, std::int32_t length) {
    NetDataWriter writer;
    writer.PutByte(static_cast<std::uint8_t>(FileMessageHead::FileClassSizeandName));
    writer.PutString(name);
    writer.PutInt(length);
    return SendRaw(ChannelByte(Channel::File), writer);
}

bool DevTool::SendChunk(std::int32_t index, const std::vector<std::uint8_t>& bytes, bool last) {
    NetDataWriter writer;
    writer.PutByte(static_cast<std::uint8_t>(FileMessageHead::FileChunk));
    writer.PutInt(index);
    writer.PutInt(static_cast<std::int32_t>(bytes.size()));
    writer.PutBytes(bytes);
    writer.PutBool(last);
    return SendRaw(ChannelByte(Channel::File), writer);
}

bool DevTool::SendFinishNotice() {
    NetDataWriter writer;
    writer.PutByte(static_cast<std::uint8_t>(FileMessageHead::FileChunkSendFilsh));
    writer.PutString(NetConfig::ServerSendFinish);
    return SendRaw(ChannelByte(Channel::File), writer);
}

bool DevTool::SendRaw(std::uint8_t channel, const NetDataWriter& writer) {
    return game_ && net_.Send(*game_, writer, channel);
}

// The newest connection becomes the game. Messages and the disconnect of an earlier peer then fail
// the id checks in the handlers below.
void DevTool::OnPeerConnected(const NetPeer& peer) {
    game_ = peer;
    Status("game connected from " + peer.endPoint.ToString());
}

void DevTool::OnPeerDisconnected(const NetPeer& peer, DisconnectInfo info) {
    if (!game_ || game_->id != peer.id) return;
    game_.reset();
    Status(std::string("game disconnected (") + DisconnectReasonName(info.reason) + ")");
    // Only a file already under way fails the push. If the game leaves between files, queue_ stays
    // and resumes with the next connection.
    if (current_) FailPush("the game disconnected during " + current_->name);
}

void DevTool::OnNetworkError(const NetEndPoint&, const std::string& error) {
    Status("network error: " + error);
}

void DevTool::OnNetworkReceive(const NetPeer& peer, NetDataReader& reader, std::uint8_t channel) {
    if (!game_ || game_->id != peer.id) return;
    std::uint8_t head = 0;
    if (!reader.TryGetByte(head)) return;
    if (channel == ChannelByte(Channel::NormallMessage) &&
        head == static_cast<std::uint8_t>(NormallMessageHead::DebugMessage)) {
        ReadDebugBatch(reader);
    } else if (channel == ChannelByte(Channel::File) &&
               head == static_cast<std::uint8_t>(FileMessageHead::FileChunkSendFilsh)) {
        std::string text;
        // The acknowledgement names no file, so it is matched to current_ and counts only after
        // its last chunk went out. Clearing current_ lets AdvancePush start the next file.
        if (reader.TryGetString(text) && text == NetConfig::ReceiveString && current_ && current_->allSent) {
            ++acknowledged_;
            Status("game stored " + current_->name);
            current_.reset();
        }
    }
}

// Checks the count against the bytes left before trusting it: with 12 bytes left, a count of 7 is
// refused. The announced count is recorded before the lines are read, so a batch that breaks off
// keeps its full count and the lines read until then.
void DevTool::ReadDebugBatch(NetDataReader& reader) {
    std::int32_t count = 0;
    // Every text takes at least its two length bytes: a count beyond that is a lie.
    if (!reader.TryGetInt(count) || count < 0 ||
        static_cast<std::size_t>(count) > reader.AvailableBytes() / 2)
        return;
    batchCounts_.push_back(count);
    for (std::int32_t i = 0; i < count; ++i) {
        std::string line;
        if (!reader.TryGetString(line)) return;
        debugLines_.push_back(line);
        if (onDebugLine) onDebugLine(line);
    }
}

void DevTool::OnNetworkReceiveUnconnected(const NetEndPoint& remote, NetDataReader& reader) {
    std::string text;
    if (!reader.TryGetString(text) || text != NetConfig::ClientBroadcastData) return;
    NetDataWriter answer;
    answer.PutString(NetConfig::ServerResponseData);
    answer.PutInt(net_.localPort());
    net_.SendUnconnectedMessage(answer, remote);
}

void DevTool::OnNetworkLatencyUpdate(const NetPeer&, int) {}

void DevTool::OnConnectionRequest(ConnectionRequest& request) {
    if (!request.AcceptIfKey(settings_.key))
        Status("refused a connection from " + request.remoteEndPoint().ToString() + ": wrong key");
}

}  // namespace th::devtool
