/*
 * Tests the network layer from its byte format up to live connections over loopback. The first
 * tests write messages with NetDataWriter and read them back with NetDataReader, including reads
 * that must fail. The rest run real NetManager instances, or one against a bare ENet host, and
 * compare what a Recorder listener heard with what should have happened. Nothing moves unless the
 * managers are polled, so each test keeps polling until its condition holds or a deadline passes.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <enet/enet.h>

#include "platform/net/NetDataReader.h"
#include "platform/net/NetDataWriter.h"
#include "platform/net/NetManager.h"

using namespace th;

namespace {

TEST(NetDataTest, WhatTheWriterPutsTheReaderGetsBack) {
    NetDataWriter w;
    w.PutByte(7);
    // As 32 bits this is 0xfffe1dc0, so the lowest byte comes first: c0, 1d, fe, ff.
    w.PutInt(-123456);
    w.PutBool(true);
    // The é takes two bytes in UTF-8, so the stored count is 6 and not the 5 characters.
    w.PutString("héllo");
    // Raw bytes carry no count of their own; the reader has to know that there are 3.
    w.PutBytes(std::vector<std::uint8_t>{1, 2, 3});
    w.PutString("");
    // Little-endian integers, a 16-bit byte count before each text.
    EXPECT_EQ(std::vector<std::uint8_t>(w.data().begin(), w.data().begin() + 5),
              (std::vector<std::uint8_t>{7, 0xc0, 0x1d, 0xfe, 0xff}));
    NetDataReader r(w.data());
    std::uint8_t b = 0;
    std::int32_t i = 0;
    bool flag = false;
    // Starts as "x" so that a read which left its output untouched would not pass for the empty
    // text.
    std::string text, empty = "x";
    std::vector<std::uint8_t> bytes;
    // Values carry no type marks, so they must be read in the order they were written. The chain
    // stops at the first failure.
    ASSERT_TRUE(r.TryGetByte(b) && r.TryGetInt(i) && r.TryGetBool(flag) && r.TryGetString(text) &&
                r.TryGetBytes(3, bytes) && r.TryGetString(empty));
    EXPECT_EQ(b, 7);
    EXPECT_EQ(i, -123456);
    EXPECT_TRUE(flag);
    EXPECT_EQ(text, "héllo");
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(empty, "");
    EXPECT_TRUE(r.EndOfData());
}

// A message from the network can be cut short or hold nonsense, so a read that does not fit must
// return false and mark the reader as failed. The caller may then do a run of reads and check once
// at the end.
TEST(NetDataTest, ReadsPastTheEndFailAndStayFailed) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::function<bool(NetDataReader&)> read;
    };
    // The second case claims 5 bytes of text with 2 present, and the third ends inside the
    // two-byte count. In the bool case a 2 is refused, not taken as true.
    const Case cases[] = {
        {"int from 3 bytes",
         {1, 2, 3},
         [](NetDataReader& r) {
             std::int32_t v;
             return r.TryGetInt(v);
         }},
        {"text longer than the message",
         {5, 0, 'a', 'b'},
         [](NetDataReader& r) {
             std::string s;
             return r.TryGetString(s);
         }},
        {"half a length",
         {5},
         [](NetDataReader& r) {
             std::string s;
             return r.TryGetString(s);
         }},
        {"bool that is neither",
         {2},
         [](NetDataReader& r) {
             bool v;
             return r.TryGetBool(v);
         }},
        {"bytes beyond the end",
         {1, 2},
         [](NetDataReader& r) {
             std::vector<std::uint8_t> v;
             return r.TryGetBytes(3, v);
         }},
        {"huge byte count",
         {1},
         [](NetDataReader& r) {
             std::vector<std::uint8_t> v;
             // Has to be refused by comparing with the one byte left; sizing the vector first
             // would throw instead of returning false.
             return r.TryGetBytes(SIZE_MAX, v);
         }},
    };
    for (const Case& c : cases) {
        NetDataReader r(c.bytes);
        EXPECT_FALSE(c.read(r)) << c.what;
        EXPECT_TRUE(r.failed()) << c.what;
        // Several cases, such as the int from 3 bytes, still have enough bytes for this read, so
        // it fails because the reader remembers the failure and not for lack of data.
        std::uint8_t b = 0;
        EXPECT_FALSE(r.TryGetByte(b)) << c.what << ": a failed reader reads nothing more";
    }
    // A text over the limit is cut at a character boundary.
    NetDataWriter w;
    // The text is one byte over the limit, as é takes two. Cutting right at the limit would keep
    // half of é, so the whole character goes and kMaxStringBytes - 1 bytes remain.
    w.PutString(std::string(NetDataWriter::kMaxStringBytes - 1, 'a') + "é");
    NetDataReader r(w.data());
    std::string s;
    ASSERT_TRUE(r.TryGetString(s));
    EXPECT_EQ(s, std::string(NetDataWriter::kMaxStringBytes - 1, 'a'));
}

// Records what a manager tells it and accepts connections with its key.
struct Recorder : INetEventListener {
    explicit Recorder(std::string k) : key(std::move(k)) {}
    void OnPeerConnected(const NetPeer& peer) override { connected.push_back(peer); }
    void OnPeerDisconnected(const NetPeer&, DisconnectInfo info) override {
        disconnected.push_back(info.reason);
    }
    void OnNetworkError(const NetEndPoint&, const std::string& error) override { errors.push_back(error); }
    void OnNetworkReceive(const NetPeer&, NetDataReader& reader, std::uint8_t channel) override {
        std::string text;
        reader.TryGetString(text);
        // Joins channel and text into one entry such as "3:one", so comparing a single list checks
        // channel, content and order of arrival together.
        received.push_back(std::to_string(channel) + ":" + text);
    }
    void OnNetworkReceiveUnconnected(const NetEndPoint& remote, NetDataReader& reader) override {
        std::string text;
        reader.TryGetString(text);
        unconnected.push_back(text);
        from = remote;
    }
    void OnNetworkLatencyUpdate(const NetPeer&, int) override {}
    // The accepting side decides here, with the key this recorder was given, which a test can make
    // differ from the key the connector uses.
    void OnConnectionRequest(ConnectionRequest& request) override { request.AcceptIfKey(key); }

    std::string key;
    std::vector<NetPeer> connected;
    std::vector<DisconnectReason> disconnected;
    std::vector<std::string> errors, received, unconnected;
    NetEndPoint from;
};

// Polls both managers in turn on the calling thread until done() holds, and returns false once the
// time is up. The condition is tested before the first poll, so one that already holds returns at
// once. Wrap calls in ASSERT_TRUE unless running out of time is the expected outcome.
bool Pump(NetManager& a, NetManager& b, const std::function<bool()>& done, double seconds = 5) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        a.PollEvents();
        b.PollEvents();
        // Gives the loopback traffic time to arrive and keeps the wait from spinning at full load.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(NetManagerTest, PeersConnectOnlyWhenBothHoldTheKeyAndMessagesKeepTheirChannelAndOrder) {
    // One pairing of keys. connectorSees is compared just when connects is false, so its value in
    // the first row plays no part.
    struct Case {
        const char* what;
        std::string connectorKey, acceptorKey;
        bool connects;
        DisconnectReason connectorSees;
    };
    const Case cases[] = {
        {"same key", "PlumRiverGate4417", "PlumRiverGate4417", true, DisconnectReason::ConnectionFailed},
        {"connector lacks the key", "guess", "PlumRiverGate4417", false,
         DisconnectReason::ConnectionRejected},
        {"acceptor lacks the key", "PlumRiverGate4417", "", false, DisconnectReason::ConnectionRejected},
    };
    for (const Case& c : cases) {
        // Declared before the managers that report to them, so they are destroyed after them.
        Recorder acceptor(c.acceptorKey), connector(c.connectorKey);
        NetManager server(acceptor, 4), client(connector, 4);
        // Port 0 lets the system pick a free port, so parallel runs do not collide; localPort()
        // then tells the client where to connect.
        ASSERT_TRUE(server.Start("127.0.0.1", 0)) << server.lastError();
        ASSERT_TRUE(client.Start("127.0.0.1", 0)) << client.lastError();
        ASSERT_TRUE(client.Connect("127.0.0.1", server.localPort(), c.connectorKey));
        // Waits for either outcome, so a refused connection ends the wait at once instead of
        // running into the time limit.
        ASSERT_TRUE(Pump(server, client, [&] {
            return !connector.connected.empty() || !connector.disconnected.empty();
        })) << c.what;
        if (!c.connects) {
            EXPECT_TRUE(acceptor.connected.empty()) << c.what;
            EXPECT_TRUE(connector.connected.empty()) << c.what;
            EXPECT_EQ(connector.disconnected, std::vector<DisconnectReason>{c.connectorSees}) << c.what;
            continue;
        }
        // The two sides need not learn of the connection in the same poll, so the acceptor is
        // waited for separately before anything is sent.
        ASSERT_TRUE(Pump(server, client, [&] { return !acceptor.connected.empty(); })) << c.what;
        EXPECT_EQ(client.connectedPeers().size(), 1u);
        // Sends from channel 3 down to 0, so the expected list is in sending order and would not
        // match one sorted by channel.
        for (int channel = 3; channel >= 0; --channel)
            for (const char* text : {"one", "two"}) {
                NetDataWriter w;
                w.PutString(text);
                ASSERT_TRUE(client.Send(connector.connected[0], w, static_cast<std::uint8_t>(channel)));
            }
        NetDataWriter beyond;
        // Channels 0 to 3 are usable; 4 is refused at the call and adds nothing to what the
        // acceptor receives.
        EXPECT_FALSE(client.Send(connector.connected[0], beyond, 4));
        // Four channels with two texts each make 8 messages.
        ASSERT_TRUE(Pump(server, client, [&] { return acceptor.received.size() == 8; }));
        EXPECT_EQ(acceptor.received, (std::vector<std::string>{"3:one", "3:two", "2:one", "2:two", "1:one",
                                                               "1:two", "0:one", "0:two"}));
        // A closed connection is heard on both sides, with who closed it.
        client.DisconnectPeer(connector.connected[0]);
        ASSERT_TRUE(Pump(server, client,
                         [&] { return !acceptor.disconnected.empty() && !connector.disconnected.empty(); }));
        // The same close has a different reason on each side: the caller sees its own call, the
        // other side a remote close.
        EXPECT_EQ(acceptor.disconnected[0], DisconnectReason::RemoteConnectionClose);
        EXPECT_EQ(connector.disconnected[0], DisconnectReason::DisconnectPeerCalled);
    }
}

TEST(NetManagerTest, UnconnectedDatagramsReachOnlyManagersThatTakeThem) {
    Recorder a(""), b("");
    NetManager sender(a, 4), receiver(b, 4);
    ASSERT_TRUE(sender.Start("127.0.0.1", 0));
    ASSERT_TRUE(receiver.Start("127.0.0.1", 0));
    NetDataWriter w;
    w.PutString("hello");
    ASSERT_TRUE(sender.SendUnconnectedMessage(w, {"127.0.0.1", receiver.localPort()}));
    // Switched off: swallowed, not mistaken for link traffic.
    Pump(
        sender, receiver, [] { return false; }, 0.1);
    // That nothing arrives can be shown just by waiting: the condition given to the pump above
    // never holds, so it polls for the full 0.1 seconds and its result is ignored.
    EXPECT_TRUE(b.unconnected.empty());
    // Takes effect on a running manager, with no restart.
    receiver.unconnectedMessagesEnabled = true;
    ASSERT_TRUE(sender.SendUnconnectedMessage(w, {"127.0.0.1", receiver.localPort()}));
    ASSERT_TRUE(Pump(sender, receiver, [&] { return !b.unconnected.empty(); }));
    // Exactly one entry: the datagram sent while the switch was off was dropped, not kept for
    // delivery later.
    EXPECT_EQ(b.unconnected, std::vector<std::string>{"hello"});
    // The reported port is the one the sender's manager is bound to, so a receiver can answer to
    // that address.
    EXPECT_EQ(b.from, (NetEndPoint{"127.0.0.1", sender.localPort()}));
    NetDataWriter tooBig;
    // One byte over the limit, so this checks the exact boundary. The sender refuses it with false
    // instead of cutting it.
    tooBig.PutBytes(std::vector<std::uint8_t>(NetManager::kMaxUnconnectedBytes + 1, 0));
    EXPECT_FALSE(sender.SendUnconnectedMessage(tooBig, {"127.0.0.1", receiver.localPort()}));
    EXPECT_FALSE(sender.SendUnconnectedMessage(w, {"not an address", 1}));
}

}  // namespace

namespace {

// An accepting side that does not hold the key and answers the handshake with a made-up proof, as
// an impostor tool on the network would: the connecting side must drop it without ever counting
// it as connected, and messages it sends meanwhile must not reach the listener.
TEST(NetManagerTest, AnImpostorThatCannotProveTheKeyIsDropped) {
    // The test uses ENet directly for the other side, so it starts the library itself and pairs
    // that with enet_deinitialize at the end.
    ASSERT_EQ(enet_initialize(), 0);
    // The first round answers the handshake with a false proof; the second also sends an ordinary
    // message before any proof.
    for (bool messageBeforeTheKey : {false, true}) {
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = 0;
        ENetHost* impostor = enet_host_create(&address, 4, 4, 0, 0);
        ASSERT_NE(impostor, nullptr);
        Recorder victim("PlumRiverGate4417");
        NetManager client(victim, 4);
        ASSERT_TRUE(client.Start("127.0.0.1", 0));
        // The host was bound to port 0, and ENet writes the port actually chosen back into its
        // address.
        ASSERT_TRUE(client.Connect("127.0.0.1", impostor->address.port, "PlumRiverGate4417"));
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        bool proofSent = false;
        // Takes the place of Pump, which needs two NetManagers, while one side here is a bare ENet
        // host. The deadline keeps a client that never drops the link from hanging the test.
        while (victim.disconnected.empty() && std::chrono::steady_clock::now() < deadline) {
            client.PollEvents();
            ENetEvent event;
            // A timeout of 0 makes this return at once when nothing is waiting, so the client gets
            // polled again.
            while (enet_host_service(impostor, &event, 0) > 0) {
                // enet_packet_create copies the bytes unless told otherwise, so the vector may go
                // away when the call returns.
                auto send = [&](std::vector<std::uint8_t> bytes, std::uint8_t channel) {
                    enet_peer_send(event.peer, channel,
                                   enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
                };
                if (event.type == ENET_EVENT_TYPE_CONNECT) {
                    // 17 bytes in all: the leading 0xC1 and 16 bytes of made-up content.
                    std::vector<std::uint8_t> challenge(17, 7);
                    challenge[0] = 0xC1;
                    send(challenge, 0);
                    if (messageBeforeTheKey) {
                        NetDataWriter early;
                        early.PutString("file before the key");
                        // Goes out on channel 3 while the handshake runs on channel 0, before the
                        // client has seen any proof. The text must not show up in victim.received.
                        send(std::vector<std::uint8_t>(early.data().begin(), early.data().end()), 3);
                    }
                } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                    // A received packet belongs to the receiver, who has to free it.
                    enet_packet_destroy(event.packet);
                    std::vector<std::uint8_t> accept(33, 0);  // a proof made without the key
                    accept[0] = 0xC3;
                    send(accept, 0);
                    proofSent = true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Not required in the other round, where the early message can get the link dropped before
        // the client has sent anything to answer.
        if (!messageBeforeTheKey) {
            EXPECT_TRUE(proofSent) << "the made-up proof was what got it dropped";
        }
        EXPECT_TRUE(victim.connected.empty()) << messageBeforeTheKey;
        EXPECT_TRUE(victim.received.empty()) << messageBeforeTheKey;
        // Exactly one report per dropped link, and a stop here if there is none, since the next
        // line reads the first entry.
        ASSERT_EQ(victim.disconnected.size(), 1u) << messageBeforeTheKey;
        EXPECT_EQ(victim.disconnected[0], DisconnectReason::InvalidProof) << messageBeforeTheKey;
        // Stops the client while the host it was linked to still exists. The client itself is
        // destroyed at the end of each round, so before enet_deinitialize runs.
        client.Stop();
        enet_host_destroy(impostor);
    }
    enet_deinitialize();
}

}  // namespace
