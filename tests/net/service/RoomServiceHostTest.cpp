/*
 * Tests the host that sits between a server transport and the room service: it decodes what
 * arrives, passes it on and encodes what the service sends. The first tests run raw clients over a
 * loopback network, where Step ticks the network and then polls every client, so that requests
 * sent before a Step are answered within it. The broadcast test instead calls the host directly
 * and gives it a transport that only records, to count the calls made for one relayed message.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/net/service/LoopbackNetwork.h"
#include "platform/net/service/RoomServiceHost.h"
#include "tests/net/service/RoomServiceFixture.h"
#include "tests/support/LogCapture.h"

using namespace protocol;

namespace {

// One client speaking raw protocol messages over the loopback network.
struct RawClient {
    std::unique_ptr<ClientTransport> Transport;
    std::vector<Message> Received;
    std::vector<DisconnectCause> Disconnects;

    void Send(const Message& message) { Transport->Send(Channel::Reliable, Encode(message)); }
    void Poll() {
        Transport->Poll({nullptr,
                         [this](Channel, std::span<const uint8_t> bytes) {
                             std::string error;
                             auto message = Decode(bytes, nullptr, error);
                             // ASSERT returns from this callback only: the test fails, but polling
                             // goes on without recording the packet.
                             ASSERT_TRUE(message.has_value()) << error;
                             Received.push_back(*message);
                         },
                         [this](DisconnectCause cause) { Disconnects.push_back(cause); }});
    }
    template <class T>
    size_t Count() const {
        size_t count = 0;
        for (const Message& message : Received) {
            count += std::holds_alternative<T>(message) ? 1 : 0;
        }
        return count;
    }
};

class RoomServiceHostTest : public ::testing::Test {
protected:
    RoomServiceHostTest() { network.SetHandler(&host); }

    RawClient& AddClient() {
        clients.push_back({network.CreateClient(), {}, {}});
        clients.back().Transport->Connect("localhost", 5055);
        // The reference holds only until the vector has to reallocate; the tests reserve space for
        // their clients first.
        return clients.back();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            network.Tick(1.0f / 60.0f);
            for (RawClient& client : clients) {
                client.Poll();
            }
        }
    }

    LoopbackNetwork network;
    // Declared after the network that it refers to, so it is built later and destroyed earlier.
    RoomServiceHost host{network};
    std::vector<RawClient> clients;
};

}  // namespace

TEST_F(RoomServiceHostTest, MalformedBytesDropOnlyTheirSender) {
    clients.reserve(3);
    for (int i = 0; i < 3; ++i) {
        AddClient();
    }
    Step();
    for (size_t i = 0; i < clients.size(); ++i) {
        clients[i].Send(Hello{Version, "u" + std::to_string(i), "n", "1"});
        if (i == 0) {
            clients[i].Send(CreateRoom{"room", {}});
        } else {
            clients[i].Send(JoinRoom{"room"});
        }
        // A Step for each client makes sure that the room exists before the next one asks to join
        // it.
        Step();
    }
    ASSERT_EQ(clients[2].Count<JoinedRoom>(), 1u);

    LogCapture log;
    const uint8_t garbage[] = {0xFF, 0x01, 0x02};
    clients[2].Transport->Send(Channel::Reliable, garbage);
    Step();
    // Here clients[2] is connection 3, as it connected third.
    EXPECT_THAT(log.Errors(), ErrorsAre({"closing connection 3: undecodable message"}));
    EXPECT_EQ(clients[2].Disconnects, std::vector<DisconnectCause>{DisconnectCause::BadData});
    EXPECT_EQ(clients[0].Count<PlayerLeft>(), 1u);

    // The room goes on working for the two that are left, and the change is announced to its
    // sender too.
    clients[0].Send(SetRoomProperties{Hashtable{{"k", 1}}});
    Step();
    EXPECT_EQ(clients[0].Count<RoomPropertiesChanged>(), 1u);
    EXPECT_EQ(clients[1].Count<RoomPropertiesChanged>(), 1u);
    EXPECT_EQ(host.Service().FindRoom("room")->Members().size(), 2u);
}

TEST_F(RoomServiceHostTest, AChangeWhoseNoticeCannotBeSentIsAnsweredAndReachesNobody) {
    clients.reserve(2);
    for (int i = 0; i < 2; ++i) {
        AddClient();
    }
    Step();
    clients[0].Send(Hello{Version, "u0", "n", "1"});
    clients[0].Send(CreateRoom{"room", {}});
    clients[1].Send(Hello{Version, "u1", "n", "1"});
    // Both clients' messages travel in the same Step, so the create has to be handled before this
    // join for the check below to hold.
    clients[1].Send(JoinRoom{"room"});
    Step();
    ASSERT_EQ(clients[1].Count<JoinedRoom>(), 1u);

    // Every packet a client gets must decode (RawClient::Poll checks): none is empty.
    clients[1].Send(SetRoomProperties{NullEntries(false, MaxMessageBytes)});
    // A request of exactly MaxMessageBytes may be sent, but its notice would also carry the sender
    // and be 4 bytes over the limit.
    clients[1].Send(SetPlayerProperties{0, NullEntries(true, MaxMessageBytes)});
    Step();
    EXPECT_EQ(clients[1].Count<OperationResult>(), 2u);
    for (const RawClient& client : clients) {
        EXPECT_EQ(client.Count<RoomPropertiesChanged>(), 0u);
        EXPECT_EQ(client.Count<PlayerPropertiesChanged>(), 0u);
        EXPECT_TRUE(client.Disconnects.empty());
    }
}

namespace {

// Records every call a host makes on its transport.
struct RecordingTransport final : ServerTransport {
    struct Batch {
        std::vector<PeerId> Peers;
        Channel Lane;
        std::vector<uint8_t> Bytes;
    };
    std::vector<Batch> Batches;  // one per Send or SendToMany call

    void Send(PeerId peer, Channel channel, std::span<const uint8_t> bytes) override {
        // A single send is a batch of one peer, so a loop over recipients would show up as several
        // batches.
        Batches.push_back({{peer}, channel, {bytes.begin(), bytes.end()}});
    }
    void SendToMany(std::span<const PeerId> peers, Channel channel,
                    std::span<const uint8_t> bytes) override {
        Batches.push_back({{peers.begin(), peers.end()}, channel, {bytes.begin(), bytes.end()}});
    }
    void Disconnect(PeerId, DisconnectCause) override {}
};

}  // namespace

TEST(RoomServiceHostBroadcast, ARelayIsEncodedOnceForEveryRecipient) {
    RecordingTransport transport;
    RoomServiceHost host(transport);
    for (PeerId peer = 1; peer <= 3; ++peer) {
        host.OnConnected(peer, "test");
        host.OnReceived(peer, Channel::Reliable,
                        Encode(Hello{Version, "u" + std::to_string(peer), "n", "1"}));
        // Peer 1 comes first in the loop, so its room is there when 2 and 3 join.
        host.OnReceived(peer, Channel::Reliable,
                        peer == 1 ? Encode(CreateRoom{"room", {}}) : Encode(JoinRoom{"room"}));
    }
    transport.Batches.clear();

    BodySync body;
    body.ViewId = 2001;
    host.OnReceived(2, Channel::Unreliable, Encode(body));
    ASSERT_EQ(transport.Batches.size(), 1u);
    const RecordingTransport::Batch& batch = transport.Batches[0];
    // The sender is left out, and the other two share one call and one encoding.
    EXPECT_EQ(batch.Peers, (std::vector<PeerId>{1, 3}));
    EXPECT_EQ(batch.Lane, Channel::Unreliable);
    std::string error;
    auto relayed = Decode(batch.Bytes, nullptr, error);
    ASSERT_TRUE(relayed.has_value()) << error;
    ASSERT_TRUE(std::holds_alternative<BodySyncRelay>(*relayed));
    // The relay names its sender by actor number; peer 2 joined second and is actor 2.
    EXPECT_EQ(std::get<BodySyncRelay>(*relayed).Sender, 2);
}
