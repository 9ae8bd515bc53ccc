/*
 * Exercises the in-process loopback network from both ends, with an echoing server handler on one
 * side and polled clients on the other. Packets and connection events move when the network is
 * ticked, and a client learns of them when it is polled, so a frame is a Tick followed by a Poll.
 * Because the server sends each packet back, the client's log shows the whole round trip. Every
 * test calls Make first, as the network and the server do not exist before it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/net/service/LoopbackNetwork.h"
#include "platform/net/wire/Protocol.h"
#include "tests/support/LogCapture.h"

namespace {

// A server side that records everything and echoes each packet back on its channel.
class EchoServer : public ServerHandler {
public:
    explicit EchoServer(ServerTransport& transport) : _transport(transport) {}

    void OnConnected(PeerId peer, const std::string&) override { Connected.push_back(peer); }
    void OnReceived(PeerId peer, Channel channel, std::span<const uint8_t> bytes) override {
        // The span does not own its bytes, so they are copied here before the echo goes out.
        Received.emplace_back(bytes.begin(), bytes.end());
        _transport.Send(peer, channel, bytes);
    }
    void OnDisconnected(PeerId peer, DisconnectCause cause) override {
        Disconnected.emplace_back(peer, cause);
    }

    std::vector<PeerId> Connected;
    std::vector<std::vector<uint8_t>> Received;
    std::vector<std::pair<PeerId, DisconnectCause>> Disconnected;

private:
    ServerTransport& _transport;
};

// What one client saw through Poll.
struct ClientLog {
    int Connects = 0;
    std::vector<std::pair<Channel, uint8_t>> Received;  // first byte of each packet
    std::vector<DisconnectCause> Disconnects;

    // The callbacks hold a pointer to this log, so the log has to stay in place for as long as
    // they can be called.
    ClientTransport::Events Events() {
        return {[this] { ++Connects; },
                [this](Channel channel, std::span<const uint8_t> bytes) {
                    // An empty packet has no first byte and is logged as 0.
                    Received.emplace_back(channel, bytes.empty() ? 0 : bytes[0]);
                },
                [this](DisconnectCause cause) { Disconnects.push_back(cause); }};
    }
};

class LoopbackNetworkTest : public ::testing::Test {
protected:
    void Make(LoopbackNetwork::Options options) {
        network = std::make_unique<LoopbackNetwork>(options);
        server = std::make_unique<EchoServer>(*network);
        network->SetHandler(server.get());
    }
    // Ticks the network and polls the client, `frames` times.
    void Run(ClientTransport& client, ClientLog& log, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            network->Tick(0.01f);
            client.Poll(log.Events());
        }
    }
    void Send(ClientTransport& client, Channel channel, uint8_t tag) {
        const uint8_t bytes[] = {tag};
        client.Send(channel, bytes);
    }

    // Destroyed after the server, which keeps a reference to it.
    std::unique_ptr<LoopbackNetwork> network;
    std::unique_ptr<EchoServer> server;
};

}  // namespace

TEST_F(LoopbackNetworkTest, NothingMovesUntilTickAndThenOneRoundTripPerFrame) {
    Make({});
    auto client = network->CreateClient();
    ClientLog log;
    client->Connect("localhost", 5055);
    client->Poll(log.Events());
    EXPECT_EQ(log.Connects, 0);
    EXPECT_TRUE(server->Connected.empty());

    Run(*client, log);
    ASSERT_EQ(log.Connects, 1);
    EXPECT_TRUE(client->IsConnected());
    Send(*client, Channel::Reliable, 7);
    // Send alone delivers nothing; the next Tick carries the packet to the server, and its echo is
    // there for the Poll that follows.
    EXPECT_TRUE(server->Received.empty());
    Run(*client, log);
    EXPECT_EQ(log.Received, (std::vector<std::pair<Channel, uint8_t>>{{Channel::Reliable, 7}}));
}

TEST_F(LoopbackNetworkTest, ConnectFailuresCarryTheirCause) {
    Make({});
    auto lookup = network->CreateClient();
    ClientLog lookupLog;
    lookup->Connect("unknown.invalid", 5055);
    Run(*lookup, lookupLog);
    EXPECT_EQ(lookupLog.Disconnects,
              std::vector<DisconnectCause>{DisconnectCause::HostNameLookupFailed});

    network->StopServer();
    auto refused = network->CreateClient();
    ClientLog refusedLog;
    refused->Connect("localhost", 5055);
    Run(*refused, refusedLog);
    EXPECT_EQ(refusedLog.Disconnects, std::vector<DisconnectCause>{DisconnectCause::ConnectFailed});
    EXPECT_FALSE(refused->IsConnected());

    network->StartServer();
    // The same client object can connect again after a failure.
    refused->Connect("localhost", 5055);
    Run(*refused, refusedLog);
    EXPECT_TRUE(refused->IsConnected());
}

TEST_F(LoopbackNetworkTest, JitterKeepsReliableOrderAndLossHitsOnlyUnreliable) {
    Make({.Seed = 3, .Delay = 0.02f, .Jitter = 0.05f, .Loss = 0.5f});
    auto client = network->CreateClient();
    ClientLog log;
    client->Connect("localhost", 5055);
    // 20 frames of 0.01 add up to 0.2, more than a Delay of 0.02 plus a Jitter of 0.05 in both
    // directions, which is 0.14.
    Run(*client, log, 20);
    ASSERT_TRUE(client->IsConnected());
    for (uint8_t i = 0; i < 50; ++i) {
        Send(*client, Channel::Reliable, i);
        // Tags 100 to 149 mark the unreliable packets, apart from the reliable 0 to 49, and still
        // fit a byte.
        Send(*client, Channel::Unreliable, static_cast<uint8_t>(100 + i));
        Run(*client, log);
    }
    // Another 0.5 of network time brings in the packets still under way, so that the counts below
    // are final.
    Run(*client, log, 50);

    std::vector<uint8_t> reliable;
    std::vector<uint8_t> unreliable;
    for (const auto& [channel, tag] : log.Received) {
        (channel == Channel::Reliable ? reliable : unreliable).push_back(tag);
    }
    ASSERT_EQ(reliable.size(), 50u);
    for (uint8_t i = 0; i < 50; ++i) {
        EXPECT_EQ(reliable[i], i);
    }
    // The exact number depends on the random draws, so the bounds are loose: something gets
    // through, and more than 10 of 50 go missing.
    EXPECT_GT(unreliable.size(), 0u);
    EXPECT_LT(unreliable.size(), 40u);
    EXPECT_TRUE(std::is_sorted(unreliable.begin(), unreliable.end()));  // sequenced
}

TEST_F(LoopbackNetworkTest, FaultsReachBothSidesWithTheirCause) {
    Make({});
    auto first = network->CreateClient();
    auto second = network->CreateClient();
    ClientLog firstLog;
    ClientLog secondLog;
    first->Connect("localhost", 5055);
    second->Connect("localhost", 5055);
    Run(*first, firstLog);
    // Run has already ticked the network for both clients, so the second one needs only its Poll.
    second->Poll(secondLog.Events());
    ASSERT_EQ(server->Connected.size(), 2u);

    network->DropClient(*first);
    Run(*first, firstLog);
    EXPECT_EQ(firstLog.Disconnects, std::vector<DisconnectCause>{DisconnectCause::Timeout});
    EXPECT_EQ(server->Disconnected, (std::vector<std::pair<PeerId, DisconnectCause>>{
                                        {server->Connected[0], DisconnectCause::Timeout}}));

    // A server-side close arrives after what was sent before it.
    Send(*second, Channel::Reliable, 1);
    // Ticking without a Poll leaves the echo waiting for the client when the close is issued, so
    // the Poll below must hand over both.
    network->Tick(0.01f);
    network->Disconnect(server->Connected[1], DisconnectCause::ClosedByMaster);
    network->Tick(0.01f);
    second->Poll(secondLog.Events());
    EXPECT_EQ(secondLog.Received.size(), 1u);
    EXPECT_EQ(secondLog.Disconnects, std::vector<DisconnectCause>{DisconnectCause::ClosedByMaster});
    EXPECT_FALSE(second->IsConnected());

    second->Connect("localhost", 5055);
    first->Connect("localhost", 5055);
    Run(*first, firstLog);
    second->Poll(secondLog.Events());
    network->StopServer();
    Run(*first, firstLog);
    second->Poll(secondLog.Events());
    // The last entry is the one that counts, as the logs already hold Timeout for the first client
    // and ClosedByMaster for the second.
    EXPECT_EQ(firstLog.Disconnects.back(), DisconnectCause::ServerShutdown);
    EXPECT_EQ(secondLog.Disconnects.back(), DisconnectCause::ServerShutdown);
    // One timeout and two shutdowns make 3; the close that the server asked for itself adds none.
    EXPECT_EQ(server->Disconnected.size(), 3u);
}

TEST_F(LoopbackNetworkTest, ClientDisconnectReachesTheServerAndClientsMayOutliveTheNetwork) {
    Make({});
    auto client = network->CreateClient();
    ClientLog log;
    client->Connect("localhost", 5055);
    Run(*client, log);
    client->Disconnect();
    Run(*client, log);
    EXPECT_EQ(log.Disconnects, std::vector<DisconnectCause>{DisconnectCause::ClientRequest});
    EXPECT_EQ(server->Disconnected.size(), 1u);
    EXPECT_EQ(server->Disconnected[0].second, DisconnectCause::ClientRequest);

    // The connect is still pending when the network goes away; the client must cope with Send and
    // Poll after that and simply stay unconnected.
    client->Connect("localhost", 5055);
    network.reset();
    Send(*client, Channel::Reliable, 1);
    client->Poll(log.Events());
    EXPECT_FALSE(client->IsConnected());
}

TEST_F(LoopbackNetworkTest, EmptyAndOversizePacketsAreRefusedInBothDirections) {
    Make({});
    auto client = network->CreateClient();
    ClientLog log;
    client->Connect("localhost", 5055);
    Run(*client, log);
    ASSERT_EQ(server->Connected.size(), 1u);
    const PeerId peer = server->Connected[0];

    const std::vector<uint8_t> empty;
    const std::vector<uint8_t> oversize(protocol::MaxMessageBytes + 1, 1);
    LogCapture errors;
    // Two bad sizes in two directions give the four errors expected below.
    for (const std::vector<uint8_t>* bytes : {&empty, &oversize}) {
        client->Send(Channel::Reliable, *bytes);
        network->Send(peer, Channel::Reliable, *bytes);
    }
    // Two frames leave time for a wrongly accepted packet to reach the other side and show up in
    // the logs.
    Run(*client, log, 2);
    EXPECT_THAT(errors.Errors(),
                ::testing::UnorderedElementsAre(::testing::HasSubstr("empty packet"),
                                                ::testing::HasSubstr("empty packet"),
                                                ::testing::HasSubstr("over the 65536 byte"),
                                                ::testing::HasSubstr("over the 65536 byte")));
    EXPECT_TRUE(server->Received.empty());
    EXPECT_TRUE(log.Received.empty());
    EXPECT_TRUE(client->IsConnected());
}
