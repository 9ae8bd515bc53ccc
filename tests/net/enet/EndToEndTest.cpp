/*
 * Runs one scripted session of three clients against a server in its own process and checks what
 * each client received. The steps build on each other: connect, greet, create a room, join it,
 * change a property and send an RPC, then signal the server and read its exit code. Each step is
 * pumped until its replies are in before the next one starts, because a client takes in messages
 * only while it is polled.
 */
#include <gtest/gtest.h>

#include <csignal>

#include "tests/net/enet/ServerProcess.h"
#include "tests/net/enet/TestClient.h"

using namespace std::chrono_literals;

// Three clients against the real fourfold-server process over UDP on loopback.
TEST(EndToEnd, ThreeClientsShareARoomUntilTheServerStops) {
    ServerProcess server;
    ASSERT_TRUE(server.Start(FOURFOLD_SERVER_PATH, {"--quiet"}, 5s));
    TestClient a, b, c;
    std::vector<TestClient*> all = {&a, &b, &c};
    for (TestClient* client : all) {
        client->Connect("127.0.0.1", server.Port());
    }
    // Lifts a check on one client to a check on all three. The returned closure copies the
    // predicate but refers to `all`, so it must not outlive this test body.
    auto everyone = [&](auto predicate) {
        return [&all, predicate] {
            for (TestClient* client : all) {
                if (!predicate(*client)) {
                    return false;
                }
            }
            return true;
        };
    };
    ASSERT_TRUE(PumpUntil(all, everyone([](TestClient& x) { return x.Connected(); }), 3s));
    for (TestClient* client : all) {
        client->Send(protocol::Hello{protocol::Version, "user", "nick", "1.0"});
    }
    ASSERT_TRUE(PumpUntil(
        all, everyone([](TestClient& x) { return x.Find<protocol::Welcome>() != nullptr; }), 3s));

    protocol::CreateRoom create;
    create.Name = "e2e";
    a.Send(create);
    // The clients use separate connections, so this wait is what puts a's request ahead of the
    // joins below.
    ASSERT_TRUE(PumpUntil(
        all, [&] { return a.Find<protocol::JoinedRoom>() != nullptr; }, 3s));
    b.Send(protocol::JoinRoom{"e2e"});
    c.Send(protocol::JoinRoom{"e2e"});
    // a already holds its JoinedRoom from creating the room, so this really waits for b and c.
    ASSERT_TRUE(PumpUntil(
        all, everyone([](TestClient& x) { return x.Find<protocol::JoinedRoom>() != nullptr; }),
        3s));

    a.Send(protocol::SetRoomProperties{Hashtable{{"round", Value(int32_t{3})}}});
    protocol::SendRpc rpc;
    rpc.ViewId = 1;
    rpc.Method = "Ping";
    rpc.Args = {Value(int32_t{42})};
    rpc.Target = protocol::RpcTarget::All;
    b.Send(rpc);
    ASSERT_TRUE(PumpUntil(all, everyone([](TestClient& x) {
                              return x.Find<protocol::RoomPropertiesChanged>() != nullptr &&
                                     x.Find<protocol::RpcEvent>() != nullptr;
                          }),
                          3s));
    // Actor numbers are read from the replies rather than assumed, since b and c may join in
    // either order.
    int32_t actorA = a.Find<protocol::JoinedRoom>()->LocalActor;
    int32_t actorB = b.Find<protocol::JoinedRoom>()->LocalActor;
    for (TestClient* client : all) {
        const auto* changed = client->Find<protocol::RoomPropertiesChanged>();
        EXPECT_EQ(changed->Sender, actorA);
        ASSERT_NE(changed->Properties.Find("round"), nullptr);
        EXPECT_EQ(*changed->Properties.Find("round"), Value(int32_t{3}));
        const auto* event = client->Find<protocol::RpcEvent>();
        EXPECT_EQ(event->Sender, actorB) << "stamped by the server";
        EXPECT_EQ(event->Method, "Ping");
        ASSERT_EQ(event->Args.size(), 1u);
        EXPECT_EQ(event->Args[0], Value(int32_t{42}));
    }

    server.Signal(SIGTERM);
    ASSERT_TRUE(
        PumpUntil(all, everyone([](TestClient& x) { return x.Disconnected().has_value(); }), 3s));
    for (TestClient* client : all) {
        EXPECT_EQ(*client->Disconnected(), DisconnectCause::ServerShutdown);
    }
    EXPECT_EQ(server.Wait(3s), 0);
}
