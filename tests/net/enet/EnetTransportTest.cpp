#include <enet/enet.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/service/EnetServerTransport.h"
#include "platform/net/service/EnetSupport.h"
#include "tests/net/enet/TestClient.h"
#include "tests/support/LogCapture.h"

using namespace std::chrono_literals;

namespace {

// Records what the server transport reports.
struct RecordingHandler final : ServerHandler {
    std::vector<PeerId> Connected;
    std::vector<std::pair<Channel, std::vector<uint8_t>>> Received;
    std::vector<std::pair<PeerId, DisconnectCause>> Disconnected;

    void OnConnected(PeerId peer, const std::string&) override { Connected.push_back(peer); }
    void OnReceived(PeerId, Channel channel, std::span<const uint8_t> bytes) override {
        // The span is just a view, so the bytes are copied for comparison after the callback has
        // returned.
        Received.emplace_back(channel, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
    void OnDisconnected(PeerId peer, DisconnectCause cause) override {
        Disconnected.emplace_back(peer, cause);
    }
};

class EnetTransportTest : public ::testing::Test {
protected:
    // Whatever address and port the caller set are replaced: port 0 lets the system pick a free
    // one, which tests then read back with Port(). The handler is set before Start so that no
    // early event goes unrecorded.
    void StartServer(EnetServerOptions options) {
        options.BindAddress = "127.0.0.1";
        options.Port = 0;
        _server = std::make_unique<EnetServerTransport>(options);
        _server->SetHandler(&_handler);
        ASSERT_TRUE(_server->Start());
    }
    // Server and clients share the test's thread, so the server makes progress only when this
    // runs. Pass it to each PumpUntil that depends on the server.
    std::function<void()> Service() {
        return [this] { _server->Service(1); };
    }

    // Declared before _server, which holds a pointer to it: members are destroyed in reverse
    // order, so the handler outlives the transport.
    RecordingHandler _handler;
    std::unique_ptr<EnetServerTransport> _server;
};

}  // namespace

TEST_F(EnetTransportTest, BytesAndDisconnectCausesTravelBothWays) {
    StartServer({});
    TestClient client;
    client.Connect("127.0.0.1", _server->Port());
    // The two ends learn of the connection at different moments. Waiting for both makes the client
    // ready to send and the server's PeerId available.
    ASSERT_TRUE(PumpUntil(
        {&client}, [&] { return client.Connected() && _handler.Connected.size() == 1; }, 3s,
        Service()));

    const std::vector<uint8_t> reliable = {1, 2, 3};
    const std::vector<uint8_t> unreliable = {4, 5};
    client.SendBytes(Channel::Reliable, reliable);
    client.SendBytes(Channel::Unreliable, unreliable);
    ASSERT_TRUE(PumpUntil(
        {&client}, [&] { return _handler.Received.size() == 2; }, 3s, Service()));
    EXPECT_EQ(_handler.Received[0], std::make_pair(Channel::Reliable, reliable));
    EXPECT_EQ(_handler.Received[1], std::make_pair(Channel::Unreliable, unreliable));

    // What the server queued before closing still arrives, then the cause.
    PeerId peer = _handler.Connected[0];
    _server->Send(peer, Channel::Reliable, protocol::Encode(protocol::Disconnecting{7}));
    _server->Disconnect(peer, DisconnectCause::ClosedByMaster);
    ASSERT_TRUE(PumpUntil(
        {&client}, [&] { return client.Disconnected().has_value(); }, 3s, Service()));
    EXPECT_EQ(*client.Disconnected(), DisconnectCause::ClosedByMaster);
    ASSERT_NE(client.Find<protocol::Disconnecting>(), nullptr);
    // The client can see the close before the server reports it, so the server's record needs a
    // wait of its own.
    ASSERT_TRUE(PumpUntil(
        {&client}, [&] { return !_handler.Disconnected.empty(); }, 3s, Service()));
    EXPECT_EQ(_handler.Disconnected[0], std::make_pair(peer, DisconnectCause::ClosedByMaster));

    // A client's own disconnect reaches the server as ClientRequest; the id is not reused.
    TestClient second;
    second.Connect("127.0.0.1", _server->Port());
    ASSERT_TRUE(PumpUntil(
        {&second}, [&] { return second.Connected() && _handler.Connected.size() == 2; }, 3s,
        Service()));
    EXPECT_NE(_handler.Connected[1], peer);
    second.Transport().Disconnect();
    // Entry 0 belongs to the first client, so the second client's departure is entry 1 and the
    // count to wait for is 2.
    ASSERT_TRUE(PumpUntil(
        {&second}, [&] { return _handler.Disconnected.size() == 2; }, 3s, Service()));
    EXPECT_EQ(_handler.Disconnected[1].second, DisconnectCause::ClientRequest);
    EXPECT_EQ(second.Disconnected(), DisconnectCause::ClientRequest);
}

TEST_F(EnetTransportTest, OneBroadcastReachesEveryLivePeerOnItsChannel) {
    StartServer({});
    TestClient first;
    TestClient second;
    first.Connect("127.0.0.1", _server->Port());
    second.Connect("127.0.0.1", _server->Port());
    ASSERT_TRUE(PumpUntil(
        {&first, &second}, [&] { return _handler.Connected.size() == 2; }, 3s, Service()));

    // A peer that has gone (here: one never connected) is skipped; the others still get it.
    const PeerId gone = _handler.Connected[0] + (1u << 20);
    // The dead id sits between the live ones, so a broadcast that stopped at it would leave the
    // second client without its messages.
    const std::vector<PeerId> peers = {_handler.Connected[0], gone, _handler.Connected[1]};
    for (Channel channel : {Channel::Reliable, Channel::Unreliable}) {
        _server->SendToMany(peers, channel, protocol::Encode(protocol::MasterChanged{3}));
    }
    // One broadcast per channel makes two messages for each client. Both carry the same content,
    // so the checks below do not depend on which channel delivers first.
    ASSERT_TRUE(PumpUntil(
        {&first, &second},
        [&] { return first.Received().size() == 2 && second.Received().size() == 2; }, 3s,
        Service()));
    for (TestClient* client : {&first, &second}) {
        for (const protocol::Message& message : client->Received()) {
            ASSERT_TRUE(std::holds_alternative<protocol::MasterChanged>(message));
            EXPECT_EQ(std::get<protocol::MasterChanged>(message).Actor, 3);
        }
    }
}

TEST_F(EnetTransportTest, ConnectsOverTheRatePerAddressAreDropped) {
    EnetServerOptions options;
    options.ConnectsPerSecond = 1;
    options.ConnectBurst = 1;
    options.Clock = [] { return uint64_t{0}; };  // no time passes: the bucket never refills
    StartServer(options);
    TestClient first(500);
    TestClient second(500);
    first.Connect("127.0.0.1", _server->Port());
    ASSERT_TRUE(PumpUntil(
        {&first}, [&] { return first.Connected(); }, 3s, Service()));
    LogCapture log;
    second.Connect("127.0.0.1", _server->Port());
    ASSERT_TRUE(PumpUntil(
        {&first, &second}, [&] { return !log.Errors().empty(); }, 3s, Service()));
    EXPECT_THAT(log.Errors(), ErrorsAre({"Refusing connects from 127.0.0.1"}));
    second.Advance(500);
    second.Poll();
    EXPECT_EQ(second.Disconnected(), DisconnectCause::ConnectFailed);
    EXPECT_EQ(_handler.Connected.size(), 1u) << "the refused connect never took a slot";
    EXPECT_TRUE(first.Connected());
    EXPECT_GE(_server->RateLimitedConnects(), 1u);
}

namespace {

// An ENet client without the transport's limits: it sends what no Fourfold client would.
class RawEnetClient {
public:
    // Only starts the connection; Poll has to run before Connected turns true. The host has the
    // full number of channels, while `channels` sets how many the connect asks for, so a test can
    // ask for too few.
    explicit RawEnetClient(uint16_t port, size_t channels = EnetSupport::ChannelCount) {
        _host = enet_host_create(nullptr, 1, EnetSupport::ChannelCount, 0, 0);
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        // ENet takes the port in host byte order, unlike the address, so it needs no conversion.
        address.port = port;
        _peer = enet_host_connect(_host, &address, channels, 0);
    }
    // Peers live inside their host, so this releases _peer too. Copying is disabled because two
    // copies would destroy the same host.
    ~RawEnetClient() { enet_host_destroy(_host); }
    RawEnetClient(const RawEnetClient&) = delete;
    RawEnetClient& operator=(const RawEnetClient&) = delete;

    void Send(size_t bytes, uint32_t flags) {
        const std::vector<uint8_t> data(bytes, 0x06);
        // enet_packet_create copies the bytes, so the local vector may go away. Once the packet is
        // queued, ENet owns it and frees it.
        enet_peer_send(_peer, 0, enet_packet_create(data.data(), data.size(), flags));
        // Puts the packet on the wire now instead of at the next Poll.
        enet_host_flush(_host);
    }
    void Poll() {
        ENetEvent event;
        // A timeout of 0 returns at once when nothing is waiting, so the loop drains the pending
        // events without blocking.
        while (enet_host_service(_host, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                Connected = true;
            } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                // The 32-bit value the other side gave with its disconnect; the tests compare it
                // with a DisconnectCause.
                DisconnectData = event.data;
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                // A received packet belongs to the receiver and would leak if it were not
                // destroyed here.
                enet_packet_destroy(event.packet);
            }
        }
    }

    bool Connected = false;
    std::optional<uint32_t> DisconnectData;

private:
    ENetHost* _host = nullptr;
    ENetPeer* _peer = nullptr;
};

}  // namespace

TEST_F(EnetTransportTest, APacketOverTheMessageLimitDropsItsSenderAtOnce) {
    StartServer({});
    RawEnetClient raw(_server->Port());
    TestClient other;
    auto serviceAll = [&] {
        _server->Service(1);
        raw.Poll();
    };
    // The raw client connects alone first, which ties entry 0 of the handler's list to it.
    // Connecting both together would leave the order open.
    ASSERT_TRUE(PumpUntil(
        {}, [&] { return raw.Connected && _handler.Connected.size() == 1; }, 3s, serviceAll));
    const PeerId rawPeer = _handler.Connected[0];
    other.Connect("127.0.0.1", _server->Port());
    ASSERT_TRUE(PumpUntil(
        {&other}, [&] { return _handler.Connected.size() == 2; }, 3s, serviceAll));

    // ENet refuses such a packet without acknowledging it: the sender's channel would stall.
    raw.Send(protocol::MaxMessageBytes + 1, ENET_PACKET_FLAG_RELIABLE);
    ASSERT_TRUE(PumpUntil(
        {&other}, [&] { return raw.DisconnectData.has_value(); }, 3s, serviceAll));
    EXPECT_EQ(*raw.DisconnectData, static_cast<uint32_t>(DisconnectCause::BadData));
    EXPECT_EQ(
        _handler.Disconnected,
        (std::vector<std::pair<PeerId, DisconnectCause>>{{rawPeer, DisconnectCause::BadData}}));
    // The one peer left is `other`, so the drop did not touch its neighbour.
    EXPECT_EQ(_server->ConnectedPeers(), 1u);

    // A packet at the limit still arrives whole from a well-behaved client.
    other.SendBytes(Channel::Reliable, std::vector<uint8_t>(protocol::MaxMessageBytes, 1));
    // These extra rounds also give the server time to report the drop a second time, which the
    // last check rules out.
    ASSERT_TRUE(PumpUntil(
        {&other}, [&] { return _handler.Received.size() == 1; }, 3s, serviceAll));
    EXPECT_EQ(_handler.Received[0].second.size(), protocol::MaxMessageBytes);
    EXPECT_TRUE(other.Connected());
    EXPECT_EQ(_handler.Disconnected.size(), 1u) << "the drop is reported once";
}

// The close of an oversized sender goes out in the service call that met the packet, whether
// the packet was reliable or not: nothing waits for the server's next pass.
TEST_F(EnetTransportTest, AnOversizedSendersCloseLeavesWithTheServiceCallThatMetIt) {
    for (uint32_t flags :
         {uint32_t{ENET_PACKET_FLAG_RELIABLE}, uint32_t{ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT}}) {
        SCOPED_TRACE(flags);
        _handler = {};
        StartServer({});
        RawEnetClient raw(_server->Port());
        ASSERT_TRUE(PumpUntil(
            {}, [&] { return raw.Connected && _handler.Connected.size() == 1; }, 3s,
            [&] {
                _server->Service(1);
                raw.Poll();
            }));
        raw.Send(protocol::MaxMessageBytes + 1, flags);
        ASSERT_TRUE(PumpUntil(
            {}, [&] { return !_handler.Disconnected.empty(); }, 3s, [&] { _server->Service(50); }));
        // No more service of the server: the close must be on its way already.
        ASSERT_TRUE(PumpUntil(
            {}, [&] { return raw.DisconnectData.has_value(); }, 1s, [&] { raw.Poll(); }));
        EXPECT_EQ(*raw.DisconnectData, static_cast<uint32_t>(DisconnectCause::BadData));
    }
}

TEST_F(EnetTransportTest, AConnectWithTooFewChannelsIsRefused) {
    StartServer({});
    // Asks for one channel instead of EnetSupport::ChannelCount.
    RawEnetClient raw(_server->Port(), 1);
    ASSERT_TRUE(PumpUntil(
        {}, [&] { return raw.DisconnectData.has_value(); }, 3s,
        [&] {
            _server->Service(1);
            raw.Poll();
        }));
    EXPECT_EQ(*raw.DisconnectData, static_cast<uint32_t>(DisconnectCause::BadData));
    // The refused client is told the cause, but the handler hears neither of a connect nor of a
    // disconnect, so the two callbacks stay paired.
    EXPECT_TRUE(_handler.Connected.empty());
    EXPECT_TRUE(_handler.Disconnected.empty());
    EXPECT_EQ(_server->ConnectedPeers(), 0u);
}

TEST_F(EnetTransportTest, ADrainingServerTellsItsPeersAndRefusesNewOnes) {
    StartServer({});
    TestClient present;
    present.Connect("127.0.0.1", _server->Port());
    ASSERT_TRUE(PumpUntil(
        {&present}, [&] { return _handler.Connected.size() == 1; }, 3s, Service()));

    _server->BeginShutdown();
    TestClient late;
    late.Connect("127.0.0.1", _server->Port());
    ASSERT_TRUE(PumpUntil(
        {&present, &late},
        [&] { return present.Disconnected().has_value() && late.Disconnected().has_value(); }, 3s,
        Service()));
    EXPECT_EQ(*present.Disconnected(), DisconnectCause::ServerShutdown);
    EXPECT_EQ(*late.Disconnected(), DisconnectCause::ServerShutdown);
    EXPECT_EQ(_handler.Connected.size(), 1u) << "the late peer never reaches the room service";
    EXPECT_TRUE(_server->ShuttingDown());
    ASSERT_TRUE(PumpUntil(
        {}, [&] { return _server->ConnectedPeers() == 0; }, 3s, Service()));
}

TEST_F(EnetTransportTest, NumericHostsAreTakenAsTheyAreAndNamesGoThroughTheResolver) {
    StartServer({});
    std::vector<std::string> asked;
    auto resolve = [&asked](const std::string& host, uint32_t& address) {
        asked.push_back(host);
        if (host != "game.test") {
            return false;
        }
        // On a little-endian machine the value lies in memory as 7F 00 00 01, which reads as 127,
        // 0, 0, 1.
        address = 0x0100007F;  // 127.0.0.1 in network byte order
        return true;
    };
    TestClient numeric(2000, resolve);
    TestClient named(2000, resolve);
    TestClient unknown(2000, resolve);
    numeric.Connect("127.0.0.1", _server->Port());
    named.Connect("game.test", _server->Port());
    // The port plays no part here, since the lookup fails before there is an address to use it
    // with.
    unknown.Connect("no-such-host.test", 27960);
    ASSERT_TRUE(PumpUntil(
        {&numeric, &named, &unknown},
        [&] { return numeric.Connected() && named.Connected() && unknown.Disconnected(); }, 3s,
        Service()));
    EXPECT_EQ(unknown.Disconnected(), DisconnectCause::HostNameLookupFailed);
    EXPECT_FALSE(unknown.Transport().IsConnected());
    // The exact list shows that the numeric host never reached the resolver and that each name was
    // asked for once.
    EXPECT_EQ(asked, (std::vector<std::string>{"game.test", "no-such-host.test"}));
}

TEST(EnetClientTransport, UnansweredConnectFailsWhenItsTimeIsUp) {
    // A port that was free a moment ago: nothing answers there.
    uint16_t port = 0;
    {
        EnetServerOptions options;
        options.BindAddress = "127.0.0.1";
        options.Port = 0;
        EnetServerTransport probe(options);
        ASSERT_TRUE(probe.Start());
        // The probe is destroyed at the end of this block, which releases the port before the
        // client tries it.
        port = probe.Port();
    }
    TestClient client(300);
    client.Connect("127.0.0.1", port);
    // Checks both sides of the limit: at 299 of 300 the attempt is still open, and one more
    // millisecond ends it. No real waiting is needed because the client counts on its own clock.
    client.Advance(299);
    client.Poll();
    EXPECT_FALSE(client.Disconnected().has_value()) << "still within its time";
    client.Advance(1);
    client.Poll();
    EXPECT_EQ(client.Disconnected(), DisconnectCause::ConnectFailed);
}

namespace {

// A plain UDP socket that sends ENet connect commands and never answers what comes back: each
// connect the server takes stays half-open until the server gives it up.
class HalfOpenConnector {
public:
    HalfOpenConnector() : _socket(enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM)) {}
    ~HalfOpenConnector() { enet_socket_destroy(_socket); }
    HalfOpenConnector(const HalfOpenConnector&) = delete;
    HalfOpenConnector& operator=(const HalfOpenConnector&) = delete;

    // One connect command for two channels to 127.0.0.1:`port`, as a client's first datagram.
    void SendConnect(uint16_t port, uint32_t connectId) {
        struct {
            ENetProtocolHeader Header;
            ENetProtocolConnect Connect;
        } ENET_PACKED datagram{};
        datagram.Header.peerID =
            ENET_HOST_TO_NET_16(static_cast<uint16_t>(ENET_PROTOCOL_MAXIMUM_PEER_ID) |
                                static_cast<uint16_t>(ENET_PROTOCOL_HEADER_FLAG_SENT_TIME));
        datagram.Connect.header.command =
            static_cast<uint8_t>(static_cast<uint8_t>(ENET_PROTOCOL_COMMAND_CONNECT) |
                                 static_cast<uint8_t>(ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE));
        datagram.Connect.header.channelID = 0xFF;
        datagram.Connect.header.reliableSequenceNumber = ENET_HOST_TO_NET_16(1);
        datagram.Connect.incomingSessionID = 0xFF;
        datagram.Connect.outgoingSessionID = 0xFF;
        datagram.Connect.mtu = ENET_HOST_TO_NET_32(ENET_HOST_DEFAULT_MTU);
        datagram.Connect.windowSize = ENET_HOST_TO_NET_32(ENET_PROTOCOL_MAXIMUM_WINDOW_SIZE);
        datagram.Connect.channelCount = ENET_HOST_TO_NET_32(EnetSupport::ChannelCount);
        datagram.Connect.packetThrottleInterval =
            ENET_HOST_TO_NET_32(ENET_PEER_PACKET_THROTTLE_INTERVAL);
        datagram.Connect.packetThrottleAcceleration = ENET_HOST_TO_NET_32(2);
        datagram.Connect.packetThrottleDeceleration = ENET_HOST_TO_NET_32(2);
        datagram.Connect.connectID = connectId;
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = port;
        ENetBuffer buffer{};
        buffer.data = &datagram;
        buffer.dataLength = sizeof(datagram);
        enet_socket_send(_socket, &address, &buffer, 1);
    }

private:
    ENetSocket _socket;
};

}  // namespace

// Connects that never complete hold at most MaxHalfOpenPeers slots, so the others stay free
// for completed connections, and each frees its slot within the silent-peer bound, well before
// ENet's own connect timeout of about 30 s: a newcomer whose connect finds the half-open slots
// all taken gets in within that bound.
TEST_F(EnetTransportTest, HalfOpenConnectsAreCappedAndFreedWithinTheSilentPeerBound) {
    EnetServerOptions options;
    options.MaxPeers = 8;
    options.MaxHalfOpenPeers = 4;
    options.ConnectsPerSecond = 0;  // the cap alone, not the rate per address
    StartServer(options);
    TestClient established;
    established.Connect("127.0.0.1", _server->Port());
    ASSERT_TRUE(PumpUntil(
        {&established}, [&] { return _handler.Connected.size() == 1; }, 3s, Service()));
    std::vector<std::unique_ptr<HalfOpenConnector>> connectors;
    for (uint32_t i = 0; i < 12; ++i) {  // more than every slot of the server
        connectors.push_back(std::make_unique<HalfOpenConnector>());
        connectors.back()->SendConnect(_server->Port(), 0x1000 + i);
    }
    ASSERT_TRUE(PumpUntil(
        {&established},
        [&] { return _server->HalfOpenPeers() == 4 && _server->HalfOpenFullConnects() == 8; }, 3s,
        Service()))
        << "every connect over the cap is dropped and counted";
    const auto start = std::chrono::steady_clock::now();
    TestClient newcomer(10000);
    newcomer.Connect("127.0.0.1", _server->Port());
    ASSERT_TRUE(PumpUntil(
        {&established, &newcomer}, [&] { return _handler.Connected.size() == 2; }, 10s,
        [&] {
            _server->Service(1);
            EXPECT_LE(_server->HalfOpenPeers(), 4u);
        }));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 7s)
        << "the half-open slots were held past the silent-peer bound";
    ASSERT_TRUE(PumpUntil(
        {&established, &newcomer}, [&] { return _server->HalfOpenPeers() == 0; }, 7s, Service()));
    EXPECT_TRUE(established.Connected());
    EXPECT_TRUE(newcomer.Connected());
    EXPECT_TRUE(_handler.Disconnected.empty()) << "half-open connects never reach the handler";
}

// A client repeats its connect until the answer reaches it (on a slow or lossy link, several
// times): the repeats of a connect the server took cost its address nothing more, so another
// player behind it still gets in, while a new connect over the rate is still refused.
TEST_F(EnetTransportTest, RepeatsOfATakenConnectCostTheRateNothing) {
    EnetServerOptions options;
    options.ConnectsPerSecond = 1;
    options.ConnectBurst = 2;
    options.Clock = [] { return uint64_t{0}; };  // no time passes: the bucket never refills
    StartServer(options);
    HalfOpenConnector slowLink;
    slowLink.SendConnect(_server->Port(), 0x51);
    ASSERT_TRUE(PumpUntil(
        {}, [&] { return _server->HalfOpenPeers() == 1; }, 3s, Service()));
    for (int repeat = 0; repeat < 3; ++repeat) {
        slowLink.SendConnect(_server->Port(), 0x51);
    }
    HalfOpenConnector player;  // another connect from the same address: the burst's second
    player.SendConnect(_server->Port(), 0x52);
    ASSERT_TRUE(PumpUntil(
        {}, [&] { return _server->HalfOpenPeers() == 2; }, 3s, Service()));
    EXPECT_EQ(_server->RateLimitedConnects(), 0u);
    HalfOpenConnector newcomer;
    newcomer.SendConnect(_server->Port(), 0x53);
    EXPECT_TRUE(PumpUntil(
        {}, [&] { return _server->RateLimitedConnects() == 1; }, 3s, Service()));
}

namespace {

// What a raw ENet server on a thread of its own saw of one client, in order.
struct ServerSight {
    std::vector<std::string> Events;
};

// Drops the first datagram long enough to carry LastWords: the link lost it once.
constexpr size_t LastWordsBytes = 600;
std::atomic<int> g_droppedDatagrams{0};

int DropTheFirstLongDatagram(ENetHost* host, ENetEvent*) {
    if (host->receivedDataLength >= LastWordsBytes && g_droppedDatagrams.fetch_add(1) == 0) {
        return 1;
    }
    return 0;
}

}  // namespace

// What a client sends just before its connection ends still reaches the server, also when the
// link loses it once: the server gets the bytes, then the end, not the end alone. The end comes
// by Disconnect (as the game's client does when it goes away) or by destroying the transport.
class LastWordsTest : public ::testing::TestWithParam<bool> {};

TEST_P(LastWordsTest, WhatWasSentLastReachesTheServerBeforeTheEnd) {
    const bool byDisconnect = GetParam();
    g_droppedDatagrams = 0;
    ENetAddress bind{};
    enet_address_set_host_ip(&bind, "127.0.0.1");
    ENetHost* server = enet_host_create(&bind, 1, EnetSupport::ChannelCount, 0, 0);
    ASSERT_NE(server, nullptr);
    server->intercept = &DropTheFirstLongDatagram;
    std::atomic<bool> stop{false};
    ServerSight sight;
    std::thread serving([&] {
        ENetEvent event;
        while (!stop) {
            if (enet_host_service(server, &event, 5) <= 0) {
                continue;
            }
            if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                sight.Events.push_back("bytes " + std::to_string(event.packet->dataLength));
                enet_packet_destroy(event.packet);
            } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                sight.Events.push_back("end");
                stop = true;
            }
        }
    });
    {
        EnetClientTransport transport;
        bool connected = false;
        ClientTransport::Events events;
        events.Connected = [&] { connected = true; };
        transport.Connect("127.0.0.1", server->address.port);
        for (int i = 0; i < 300 && !connected; ++i) {
            transport.Poll(events);
            std::this_thread::sleep_for(10ms);
        }
        ASSERT_TRUE(connected);
        const std::vector<uint8_t> lastWords(LastWordsBytes, 7);
        transport.Send(Channel::Reliable, lastWords);
        if (byDisconnect) {
            transport.Disconnect();
        }
    }  // the connection ends at once after the send, as when a process exits
    for (int i = 0; i < 300 && !stop; ++i) {
        std::this_thread::sleep_for(10ms);
    }
    stop = true;
    serving.join();
    enet_host_destroy(server);
    EXPECT_GE(g_droppedDatagrams.load(), 2) << "the link lost the first send; a resend came";
    EXPECT_EQ(sight.Events, (std::vector<std::string>{"bytes 600", "end"}));
}

INSTANTIATE_TEST_SUITE_P(Ends, LastWordsTest, ::testing::Bool(), [](const auto& param) {
    return param.param ? std::string("ByDisconnect") : std::string("ByDestruction");
});
