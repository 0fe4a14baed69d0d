/*
 * Runs the game's client against real desktop tools on loopback sockets, covering discovery, the
 * key check, log lines and file pushes. The two sides advance only while Pump runs, so a test
 * sends something, pumps until a condition holds, and then checks client state, files and log. A
 * file travels as a header, a finish notice and chunks, and is stored when the chunk marked last
 * arrives. Further tests cover the file name rules, the component that hosts a client in the game,
 * and the record format.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DevLinkFixture.h"
#include "devlink/BaseNetClass.h"
#include "devlink/DevLinkHost.h"
#include "devlink/FileManager.h"
#include "devlink/FileMessage.h"
#include "devlink/Serialization.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/log/Debug.h"

#include <algorithm>
#include <functional>

using namespace th;

namespace {

using DevLinkTest = test::DevLinkFixture;

// Before any contact the client's address is the text "Null". Giving the tool's port to Game makes
// the client send its discovery request there, and both address and port are filled in by the
// contact.
TEST_F(DevLinkTest, TheGameFindsTheToolByItsDiscoveryRequest) {
    devtool::DevTool& tool = Tool();
    Client& game = Game(tool.localPort());
    EXPECT_EQ(game.ipAdress, "Null");
    ASSERT_TRUE(Pump([&] { return game.isConnected() && tool.gameConnected(); }));
    EXPECT_EQ(game.ipAdress, "127.0.0.1");
    EXPECT_EQ(game.port, tool.localPort());
    EXPECT_EQ(game.ClientState, State::Connected);
    EXPECT_TRUE(log.Contains("Discovered server at 127.0.0.1"));
    EXPECT_TRUE(log.Contains("[CLIENT] Connected to server: 127.0.0.1:" + std::to_string(tool.localPort())));
    EXPECT_TRUE(File::DirectoryExists(dir / "data/Download"));
}

TEST_F(DevLinkTest, AnAnnouncedPortIsUsedAndALostConnectionIsRetriedOnTheDiscoveryPort) {
    // The tool at home listens on the discovery port; another announces a port of its own.
    devtool::DevTool& home = Tool();
    Client& game = Game(0);
    // Game(0) sends no discovery request, so the first connection can come only from an
    // announcement. The copied settings change just the port, which is where the client should go
    // after losing that connection.
    DevLinkSettings settings = game.settings();
    settings.discoveryPort = home.localPort();
    // Replaces the client that game refers to, so everything below has to use client instead of
    // game.
    client = std::make_unique<Client>(settings);
    devtool::DevTool& away = ConnectedTool();
    EXPECT_EQ(client->port, away.localPort());
    EXPECT_EQ(client->netPeer->endPoint.port, away.localPort());
    // Shows that the announced port won over the configured one. Otherwise the later connection to
    // home would prove nothing about the retry.
    EXPECT_FALSE(home.gameConnected());

    away.DisconnectGame();
    ASSERT_TRUE(Pump([&] { return client->ClientState == State::DisConnected; }));
    EXPECT_TRUE(log.Contains("[CLIENT] Disconnected: RemoteConnectionClose"));
    ASSERT_TRUE(Pump([&] { return home.gameConnected() && client->isConnected(); }));
    EXPECT_EQ(client->netPeer->endPoint.port, home.localPort());
    EXPECT_EQ(client->ClientState, State::Connected);
}

// A line sent without a connection is dropped, not queued for later: LogMessage stays empty, and
// the tool later receives three lines, not four.
TEST_F(DevLinkTest, DebugLinesGoOutInOneBatchInOrderOnlyWhileConnected) {
    Client& game = Game(0);
    game.SendNormalDebugMessage("before anyone listens");
    EXPECT_TRUE(game.LogMessage.empty());
    devtool::DevTool& tool = ConnectedTool();
    // No pumping happens between these calls, so the lines gather and leave together. That is why
    // a single batch of 3 is expected.
    for (const char* line : {"first", "second", "第三"})
        game.SendNormalDebugMessage(line);
    ASSERT_TRUE(Pump([&] { return tool.debugLines().size() == 3; }));
    EXPECT_EQ(tool.batchCounts(), std::vector<int>{3});
    EXPECT_EQ(tool.debugLines(), (std::vector<std::string>{"first", "second", "第三"}));
    EXPECT_TRUE(game.LogMessage.empty());
}

// The big file is 123 bytes longer than two full chunks and so needs three. The others cover
// replacing an existing file and storing one with no content at all.
TEST_F(DevLinkTest, PushedFilesAreStoredWholeAndReplaceOlderOnes) {
    Client& game = Game(0);
    devtool::DevTool& tool = ConnectedTool();
    std::string big(2 * NetConfig::SendChunkSize + 123, '\0');
    // Multiplying by 7 runs through all 256 byte values, zero included, so a copy that treats the
    // content as text would be noticed.
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7);
    ASSERT_TRUE(File::WriteAllText(Download("level.json"), "old level"));
    std::string error;
    ASSERT_TRUE(tool.QueuePush({{WriteSource("big.bin", big), "big.bin"},
                                {WriteSource("new.json", "new level"), "level.json"},
                                {WriteSource("empty.txt", ""), "empty.txt"}},
                               error))
        << error;
    ASSERT_TRUE(Pump([&] { return tool.filesAcknowledged() == 3; }));
    EXPECT_EQ(File::ReadAllText(Download("big.bin")), big);
    EXPECT_EQ(File::ReadAllText(Download("level.json")), "new level");
    EXPECT_EQ(File::ReadAllText(Download("empty.txt")), "");
    EXPECT_TRUE(log.Contains("File saved to: " + FileManager::filePath() + "big.bin"));
    // After the last file the receiving state must be back at rest, or leftovers would mix into
    // the next transfer.
    EXPECT_EQ(game.ClientState, State::Connected);
    EXPECT_TRUE(game.fileChunks.empty());
    EXPECT_EQ(game.receivecout, 0);
}

// Arrival order is 0, 2, 1, and the file must still read a, b, c. The last flag marks the final
// message sent, here index 1, not the highest index.
TEST_F(DevLinkTest, ChunksOutOfOrderAreJoinedByIndexAndAHeaderDeletesTheOldFile) {
    Client& game = Game(0);
    devtool::DevTool& tool = ConnectedTool();
    ASSERT_TRUE(File::WriteAllText(Download("room.bin"), "stale"));
    std::vector<std::uint8_t> parts[3] = {std::vector<std::uint8_t>(NetConfig::SendChunkSize, 'a'),
                                          std::vector<std::uint8_t>(NetConfig::SendChunkSize, 'b'),
                                          std::vector<std::uint8_t>(10, 'c')};
    ASSERT_TRUE(tool.SendHeader("room.bin", 2 * NetConfig::SendChunkSize + 10));
    // Waits until the header alone has been handled, so the missing file below is due to the
    // header and not to any chunk.
    ASSERT_TRUE(Pump([&] { return game.fileName == "room.bin"; }));
    EXPECT_FALSE(File::Exists(Download("room.bin")));
    ASSERT_TRUE(tool.SendFinishNotice());
    ASSERT_TRUE(tool.SendChunk(0, parts[0], false));
    ASSERT_TRUE(tool.SendChunk(2, parts[2], false));
    ASSERT_TRUE(tool.SendChunk(1, parts[1], true));
    ASSERT_TRUE(Pump([&] { return File::Exists(Download("room.bin")); }));
    std::string expected = std::string(NetConfig::SendChunkSize, 'a') +
                           std::string(NetConfig::SendChunkSize, 'b') + std::string(10, 'c');
    EXPECT_EQ(File::ReadAllText(Download("room.bin")), expected);

    // A last chunk before the end-of-file notice writes nothing.
    ASSERT_TRUE(tool.SendHeader("late.bin", 3));
    // This chunk completes the announced 3 bytes and carries the last flag, but the finish notice
    // comes after it. Storing a file needs the notice first, so nothing is written.
    ASSERT_TRUE(tool.SendChunk(0, {1, 2, 3}, true));
    ASSERT_TRUE(tool.SendFinishNotice());
    ASSERT_TRUE(Pump([&] { return game.filesendFinish; }));
    EXPECT_FALSE(File::Exists(Download("late.bin")));
}

TEST_F(DevLinkTest, AToolWithoutTheKeyIsRefusedBothWays) {
    // The game answers a tool that announces itself but cannot prove the key ...
    Client& game = Game(0);
    devtool::DevToolSettings wrong;
    wrong.key = "NotTheRightKey000";
    // The announcement makes the game try to connect; the differing keys then end the attempt with
    // a rejection, so neither side counts as connected.
    wrong.announceTo = {{"127.0.0.1", game.localPort()}};
    devtool::DevTool& impostor = Tool(wrong);
    ASSERT_TRUE(Pump([&] { return game.ClientState == State::DisConnected; }));
    EXPECT_FALSE(impostor.gameConnected());
    EXPECT_FALSE(game.isConnected());
    EXPECT_TRUE(log.Contains("[CLIENT] Disconnected: ConnectionRejected"));

    // ... and refuses a peer that connects to it with the wrong key.
    struct Quiet : INetEventListener {
        void OnPeerConnected(const NetPeer&) override { connected = true; }
        void OnPeerDisconnected(const NetPeer&, DisconnectInfo info) override {
            reason = info.reason;
            done = true;
        }
        void OnNetworkError(const NetEndPoint&, const std::string&) override {}
        void OnNetworkReceive(const NetPeer&, NetDataReader&, std::uint8_t) override {}
        void OnNetworkReceiveUnconnected(const NetEndPoint&, NetDataReader&) override {}
        void OnNetworkLatencyUpdate(const NetPeer&, int) override {}
        // Refuses incoming requests, so connected can become true only through the attempt this
        // test makes itself.
        void OnConnectionRequest(ConnectionRequest& request) override { request.Reject(); }
        bool connected = false, done = false;
        // Starts with a different reason than the expected one, so the check cannot pass unless
        // the disconnect callback really ran.
        DisconnectReason reason = DisconnectReason::ConnectionFailed;
    } listener;
    NetManager hostile(listener, ChannelCount);
    ASSERT_TRUE(hostile.Start("127.0.0.1", 0));
    ASSERT_TRUE(hostile.Connect("127.0.0.1", game.localPort(), "guessed"));
    // Pump drives the fixture's client and tools only, so this extra peer has to be polled inside
    // the condition.
    ASSERT_TRUE(Pump([&] {
        hostile.PollEvents();
        return listener.done;
    }));
    EXPECT_FALSE(listener.connected);
    EXPECT_EQ(listener.reason, DisconnectReason::ConnectionRejected);
    // The key never shows in the log.
    for (const std::string& line : log.messages())
        EXPECT_EQ(line.find(NetConfig::KeyPassword), std::string::npos) << line;
}

// Messages a hostile tool (one that holds the key) might send.
NetDataWriter Header(const std::string& name, std::int32_t length) {
    // Head byte 0, then the name and the announced length. Neither is checked here, so a test can
    // announce any name or a negative size.
    NetDataWriter w;
    w.PutByte(0);
    w.PutString(name);
    w.PutInt(length);
    return w;
}

// Head byte 1, then index, byte count, the bytes and the last flag. The count is separate from the
// number of bytes really written, so a message can claim 100 and carry 10.
NetDataWriter Chunk(std::int32_t index, std::int32_t count, std::size_t bytes, bool last = true) {
    NetDataWriter w;
    w.PutByte(1);
    w.PutInt(index);
    w.PutInt(count);
    w.PutBytes(std::vector<std::uint8_t>(bytes, 'x'));
    w.PutBool(last);
    return w;
}

// Head byte 2 with the notice text. Most cases send it before the chunk, since without it a chunk
// would be ignored for that reason alone.
NetDataWriter Finish() {
    NetDataWriter w;
    w.PutByte(2);
    w.PutString("SendFinish");
    return w;
}

// Puts bare bytes without a head or length, for messages that are cut off or malformed.
NetDataWriter Raw(std::vector<std::uint8_t> bytes) {
    NetDataWriter w;
    w.PutBytes(bytes);
    return w;
}

// Every case sends bad messages over an accepted connection, then pushes a proper file. That file
// must arrive, be the only one in the download folder, and leave the client connected.
TEST_F(DevLinkTest, AHostilePeerWritesNothingOutsideTheDownloadFolderAndCannotBreakTheLink) {
    Client& game = Game(0);
    devtool::DevTool& tool = ConnectedTool();
    constexpr int kChunk = NetConfig::SendChunkSize;
    struct Case {
        const char* what;
        std::vector<NetDataWriter> messages;
    };
    // Most cases break one rule and are otherwise complete. For example, a file announced as one
    // chunk plus 10 bytes is sent two full chunks, and the cut header states a name length of 5
    // but holds one character.
    std::vector<Case> cases = {
        {"parent step", {Header("../x", 1), Finish(), Chunk(0, 1, 1)}},
        {"absolute path", {Header("/tmp/th-devlink-x", 1), Finish(), Chunk(0, 1, 1)}},
        {"folder separator", {Header("a/b", 1), Finish(), Chunk(0, 1, 1)}},
        {"backslash", {Header("..\\x", 1), Finish(), Chunk(0, 1, 1)}},
        {"dot dot", {Header("..", 1), Finish(), Chunk(0, 1, 1)}},
        {"empty name", {Header("", 1), Finish(), Chunk(0, 1, 1)}},
        {"negative length", {Header("neg.bin", -5), Finish(), Chunk(0, 0, 0)}},
        {"oversize chunk", {Header("big.bin", kChunk + 1), Finish(), Chunk(0, kChunk + 1, kChunk + 1)}},
        {"index far beyond the length", {Header("far.bin", 100), Finish(), Chunk(1000000, 100, 100)}},
        {"negative index", {Header("low.bin", 100), Finish(), Chunk(-1, 100, 100)}},
        {"negative count", {Header("cnt.bin", 100), Finish(), Chunk(0, -5, 0)}},
        {"chunks beyond the announced length",
         {Header("sum.bin", kChunk + 10), Finish(), Chunk(0, kChunk, kChunk, false),
          Chunk(1, kChunk, kChunk)}},
        {"chunk before any header", {Finish(), Chunk(0, 1, 1)}},
        {"count larger than the bytes sent", {Header("short.bin", 100), Finish(), Chunk(0, 100, 10)}},
        {"truncated header", {Raw({0, 5, 0, 'a'}), Finish(), Chunk(0, 1, 1)}},
        {"truncated chunk", {Header("cut.bin", 1), Finish(), Raw({1, 0, 0})}},
        {"flag that is not a bool",
         {Header("flag.bin", 1), Finish(), Raw({1, 0, 0, 0, 0, 1, 0, 0, 0, 'x', 7})}},
        {"empty message", {Raw({})}},
        {"unknown head", {Raw({9, 1, 2, 3})}},
    };
    // The tool's acknowledgement count runs on across cases, so each round waits for one more than
    // the files pushed before it.
    int pushed = 0;
    for (const Case& c : cases) {
        for (const NetDataWriter& m : c.messages)
            ASSERT_TRUE(tool.SendRaw(static_cast<std::uint8_t>(Channel::File), m)) << c.what;
        // A proper file right after shows the messages were read and the link still works.
        std::string error;
        // The content is the case's own name, so the later comparison cannot be met by the ok.txt
        // left from the previous round.
        ASSERT_TRUE(tool.QueuePush({{WriteSource("ok.txt", c.what), "ok.txt"}}, error));
        ASSERT_TRUE(Pump([&] { return tool.filesAcknowledged() == pushed + 1; })) << c.what;
        ++pushed;
        EXPECT_EQ(DownloadFiles(), std::vector<std::string>{"ok.txt"}) << c.what;
        EXPECT_EQ(File::ReadAllText(Download("ok.txt")), c.what);
        EXPECT_TRUE(game.isConnected()) << c.what;
    }
    EXPECT_FALSE(File::Exists("/tmp/th-devlink-x"));
    // Looks through the whole scratch folder, because a name with a parent step would land beside
    // the download folder, where DownloadFiles does not look.
    for (const std::string& path : AllFiles())
        EXPECT_TRUE(path == "data/Download/ok.txt" || path.starts_with("src/")) << path;
    // A lower bound, not an exact count: the 19 cases need not each log exactly one warning.
    EXPECT_GE(log.messages(LogLevel::Warning).size(), 14u);
}

// Dots are allowed inside or in front of a name, but not as the whole name. Separators of either
// kind, a colon and control characters are refused.
TEST(FileManagerTest, OnlyPlainNamesAreSafe) {
    for (const char* name : {"level.json", "a b.txt", "日志.txt", ".hidden", "x..y"})
        EXPECT_TRUE(FileManager::IsSafeName(name)) << name;
    for (const char* name : {"", ".", "..", "../x", "/etc/x", "a/b", "a\\b", "C:x", "tab\tname"})
        EXPECT_FALSE(FileManager::IsSafeName(name)) << name;
    // A name of 256 characters is too long, even though each character is allowed.
    EXPECT_FALSE(FileManager::IsSafeName(std::string(256, 'n')));
    // The explicit size of 5 keeps the zero byte and the x behind it. Without it the string would
    // end at "nul" and the zero byte would not be tested.
    EXPECT_FALSE(FileManager::IsSafeName(std::string("nul\0x", 5)));
}

}  // namespace

namespace {

using DevLinkHostTest = test::DevLinkFixture;

TEST_F(DevLinkHostTest, TheGamesLogReachesTheToolWhileItIsConnected) {
    // The fixture does not set up the engine, so this test clears it before creating objects and
    // again at the end.
    Engine::Reset();
    devtool::DevTool& tool = Tool();
    GameObject* go = GameObject::Create("DevLink");
    DevLinkSettings settings;
    settings.discoveryPort = tool.localPort();
    // Configured before it wakes: created inactive, then switched on.
    go->SetActive(false);
    DevLinkHost* host = go->AddComponent<DevLinkHost>();
    host->Configure(settings);
    go->SetActive(true);
    ASSERT_NE(host->client(), nullptr);
    // The fixture's own client is unused here. The host's client lives in the engine, so each
    // round of Pump also has to step a frame.
    auto frames = [&](const std::function<bool()>& done) {
        return Pump([&] {
            Engine::Step();
            return done();
        });
    };
    ASSERT_TRUE(frames([&] { return tool.gameConnected() && host->client()->isConnected(); }));
    Debug::LogWarning("a shelf is floating");
    // Searches for the line instead of comparing the whole list, since other log lines may reach
    // the tool as well.
    ASSERT_TRUE(frames([&] {
        const auto& lines = tool.debugLines();
        return std::find(lines.begin(), lines.end(), "[warning] a shelf is floating") != lines.end();
    }));
    // The client's own connection line was logged before the tool could hear it.
    for (const std::string& line : tool.debugLines())
        EXPECT_EQ(line.find(NetConfig::KeyPassword), std::string::npos) << line;
    // The following Step lets the destruction take effect. After that only the tool is pumped, and
    // it must notice that the game has gone.
    Object::Destroy(go);
    Engine::Step();
    ASSERT_TRUE(Pump([&] { return !tool.gameConnected(); }));
    Engine::Reset();
}

}  // namespace

namespace {

// Covers the byte layout, a round trip, reuse of pooled objects and the JSON form. The expected
// bytes are built by hand, so swapping the two fields fails even if reading and writing still
// agree.
TEST(FileMessageTest, RecordsTravelAsLengthThenNameAndAsJson) {
    FileMessage message;
    message.FileLength = 2048;
    message.FileName = "level.json";
    NetDataWriter writer;
    BaseNetClass<FileMessage>::Serialization(message, writer);
    NetDataWriter expected;
    expected.PutInt(2048);
    expected.PutString("level.json");
    EXPECT_EQ(std::vector<std::uint8_t>(writer.data().begin(), writer.data().end()),
              std::vector<std::uint8_t>(expected.data().begin(), expected.data().end()));

    NetDataReader reader(writer.data());
    std::unique_ptr<FileMessage> back = BaseNetClass<FileMessage>::Deserialization(reader);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->FileLength, 2048);
    EXPECT_EQ(back->FileName, "level.json");
    // A pooled object is reused; a cut-off message gives nothing and keeps the object pooled.
    FileMessage* reused = back.get();
    // Ownership moves to the pool, and the raw pointer is kept only to compare identity later.
    BaseNetClass<FileMessage>::ReturnObject(std::move(back));
    // Two bytes are fewer than the four the length needs, so reading fails at the first field. The
    // object taken for it must return to the pool.
    NetDataReader cut(std::vector<std::uint8_t>{1, 2});
    EXPECT_EQ(BaseNetClass<FileMessage>::Deserialization(cut), nullptr);
    EXPECT_EQ(BaseNetClass<FileMessage>::GetObject().get(), reused);

    std::string json = Serialization::SerializeToJson(message);
    EXPECT_EQ(json, R"({"FileLength":2048,"FileName":"level.json"})");
    std::optional<FileMessage> parsed = Serialization::DeserializeFromJson<FileMessage>(json);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->FileName, "level.json");
    // A text where a number belongs gives no record at all, not one with a default length.
    EXPECT_FALSE(Serialization::DeserializeFromJson<FileMessage>("{\"FileLength\": \"big\"}"));
}

}  // namespace
