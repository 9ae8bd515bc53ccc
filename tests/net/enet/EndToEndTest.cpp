/*
 * Plays whole sessions against a server process over real sockets: connect, Hello, create, join
 * and play, ending in a server stop or in a refused write. Each stage waits until the clients
 * concerned have received its result before the next begins, because requests on separate
 * connections have no order among themselves. The conditions look at what a client has received so
 * far, so messages need not reach all the clients in the same pass.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <memory>
#include <string>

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
    // Turns a check on one client into the condition without arguments that PumpUntil takes. The
    // predicate is captured by copy because the returned lambda outlives this call; `all` is
    // captured by reference and must stay in scope.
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
        // The three share one user id, yet each has to get its own Welcome and its own place in
        // the room.
        client->Send(protocol::Hello{protocol::Version, "user", "nick", "1.0"});
    }
    ASSERT_TRUE(PumpUntil(
        all, everyone([](TestClient& x) { return x.Find<protocol::Welcome>() != nullptr; }), 3s));

    protocol::CreateRoom create;
    create.Name = "e2e";
    a.Send(create);
    // The creator's answer is awaited before the joins go out; otherwise a join could reach the
    // server before the room exists.
    ASSERT_TRUE(PumpUntil(
        all, [&] { return a.Find<protocol::JoinedRoom>() != nullptr; }, 3s));
    b.Send(protocol::JoinRoom{"e2e"});
    c.Send(protocol::JoinRoom{"e2e"});
    ASSERT_TRUE(PumpUntil(
        all, everyone([](TestClient& x) { return x.Find<protocol::JoinedRoom>() != nullptr; }),
        3s));

    // The property change and the RPC leave from different clients, so either may be handled
    // first; the wait below asks for both and assumes no order.
    a.Send(protocol::SetRoomProperties{Hashtable{{"round", Value(int32_t{3})}}});
    protocol::SendRpc rpc;
    rpc.ViewId = 1;
    rpc.Method = "Ping";
    rpc.Args = {Value(int32_t{42})};
    rpc.Target = protocol::RpcTarget::All;
    b.Send(rpc);
    // The senders are included: a must get its own property change back, and b its own RPC, since
    // the target is All.
    ASSERT_TRUE(PumpUntil(all, everyone([](TestClient& x) {
                              return x.Find<protocol::RoomPropertiesChanged>() != nullptr &&
                                     x.Find<protocol::RpcEvent>() != nullptr;
                          }),
                          3s));
    // Actor numbers come from the server, and the three clients connect independently, so they are
    // read from each JoinedRoom instead of being assumed.
    int32_t actorA = a.Find<protocol::JoinedRoom>()->LocalActor;
    int32_t actorB = b.Find<protocol::JoinedRoom>()->LocalActor;
    for (TestClient* client : all) {
        const auto* changed = client->Find<protocol::RoomPropertiesChanged>();
        EXPECT_EQ(changed->Sender, actorA);
        // An ASSERT, because the next line dereferences the result. `changed` and `event`
        // themselves cannot be null, as the wait above required both at every client.
        ASSERT_NE(changed->Properties.Find("round"), nullptr);
        EXPECT_EQ(*changed->Properties.Find("round"), Value(int32_t{3}));
        const auto* event = client->Find<protocol::RpcEvent>();
        EXPECT_EQ(event->Sender, actorB) << "stamped by the server";
        EXPECT_EQ(event->Method, "Ping");
        ASSERT_EQ(event->Args.size(), 1u);
        EXPECT_EQ(event->Args[0], Value(int32_t{42}));
    }

    // Unlike SIGKILL, SIGTERM can be handled, which lets the server tell its clients the cause
    // before it exits.
    server.Signal(SIGTERM);
    ASSERT_TRUE(
        PumpUntil(all, everyone([](TestClient& x) { return x.Disconnected().has_value(); }), 3s));
    for (TestClient* client : all) {
        EXPECT_EQ(*client->Disconnected(), DisconnectCause::ServerShutdown);
    }
    // An exit code of 0 shows that the process finished its shutdown by itself.
    EXPECT_EQ(server.Wait(3s), 0);
}

// A server stopped with rooms in play: every player is told ServerShutdown and the process exits
// 0 within the drain's bound.
TEST(EndToEnd, SigtermWithAHundredRoomsInPlayTellsEveryPlayerAndExitsCleanly) {
    constexpr int Rooms = 100;
    constexpr int PlayersPerRoom = 2;
    ServerProcess server;
    ASSERT_TRUE(server.Start(FOURFOLD_SERVER_PATH, {"--quiet", "--connect-rate", "0"}, 5s));
    // Each client is allocated separately, so the raw pointers in `all` stay valid while this
    // vector grows and moves its elements.
    std::vector<std::unique_ptr<TestClient>> owned;
    std::vector<TestClient*> all;
    for (int i = 0; i < Rooms * PlayersPerRoom; ++i) {
        owned.push_back(std::make_unique<TestClient>());
        all.push_back(owned.back().get());
        all.back()->Connect("127.0.0.1", server.Port());
    }
    // Counts the clients that pass a check; comparing with the full number shows that none was
    // left out, and a partial number can be awaited too, as for the room creators below.
    auto count = [&all](auto predicate) {
        return static_cast<int>(std::count_if(all.begin(), all.end(), predicate));
    };
    const int everyone = Rooms * PlayersPerRoom;
    ASSERT_TRUE(PumpUntil(
        all, [&] { return count([](TestClient* x) { return x->Connected(); }) == everyone; }, 10s));
    for (int i = 0; i < everyone; ++i) {
        all[i]->Send(protocol::Hello{protocol::Version, "user" + std::to_string(i), "nick", "1.0"});
    }
    ASSERT_TRUE(PumpUntil(
        all,
        [&] {
            return count([](TestClient* x) { return x->Find<protocol::Welcome>() != nullptr; }) ==
                   everyone;
        },
        10s));
    // The first player of each room creates it and the others join; each room then plays (a
    // property change and an RPC to all).
    for (int room = 0; room < Rooms; ++room) {
        protocol::CreateRoom create;
        create.Name = "room" + std::to_string(room);
        // Clients are laid out room by room: room 7 has client 14 as its creator and client 15 as
        // the one who joins.
        all[room * PlayersPerRoom]->Send(create);
    }
    auto joined = [](TestClient* x) { return x->Find<protocol::JoinedRoom>() != nullptr; };
    // Only the creators have asked for a room so far, so exactly 100 clients can be in one. All
    // the rooms exist before the first join is sent.
    ASSERT_TRUE(PumpUntil(
        all, [&] { return count(joined) == Rooms; }, 10s));
    for (int room = 0; room < Rooms; ++room) {
        for (int seat = 1; seat < PlayersPerRoom; ++seat) {
            all[room * PlayersPerRoom + seat]->Send(
                protocol::JoinRoom{"room" + std::to_string(room)});
        }
    }
    ASSERT_TRUE(PumpUntil(
        all, [&] { return count(joined) == everyone; }, 10s));
    for (int room = 0; room < Rooms; ++room) {
        TestClient* master = all[room * PlayersPerRoom];
        master->Send(protocol::SetRoomProperties{Hashtable{{"round", Value(int32_t{1})}}});
        protocol::SendRpc rpc;
        rpc.ViewId = 1;
        rpc.Method = "StartCountDown";
        rpc.Target = protocol::RpcTarget::All;
        master->Send(rpc);
    }
    // Both players of a room must get the RPC, the sender included, so the rooms are known to be
    // in play when the signal comes.
    ASSERT_TRUE(PumpUntil(
        all,
        [&] {
            return count([](TestClient* x) { return x->Find<protocol::RpcEvent>() != nullptr; }) ==
                   everyone;
        },
        10s));

    server.Signal(SIGTERM);
    // The clients are pumped on after the signal so that they can take in the server's close and
    // acknowledge it.
    ASSERT_TRUE(PumpUntil(
        all,
        [&] {
            return count([](TestClient* x) { return x->Disconnected().has_value(); }) == everyone;
        },
        5s));
    // Each client's cause is compared, because a connection that merely broke off would also count
    // as disconnected in the wait above.
    for (TestClient* client : all) {
        EXPECT_EQ(*client->Disconnected(), DisconnectCause::ServerShutdown);
    }
    // The drain waits at most 1 s for the players' acknowledgements.
    EXPECT_EQ(server.Wait(5s), 0);
}

// Over the real server a member that is not the master cannot write a room key its rules keep
// for the master: the write is refused with NotMaster and nobody sees it, while a key the rules
// give members still reaches everyone.
TEST(EndToEnd, AMembersWriteOfAMasterKeyIsRefusedAndChangesNothing) {
    ServerProcess server;
    ASSERT_TRUE(server.Start(FOURFOLD_SERVER_PATH, {"--quiet"}, 5s));
    TestClient master, member;
    std::vector<TestClient*> all = {&master, &member};
    for (TestClient* client : all) {
        client->Connect("127.0.0.1", server.Port());
    }
    ASSERT_TRUE(PumpUntil(
        all, [&] { return master.Connected() && member.Connected(); }, 3s));
    for (TestClient* client : all) {
        client->Send(protocol::Hello{protocol::Version, "user", "nick", "1.0"});
    }
    ASSERT_TRUE(PumpUntil(
        all,
        [&] {
            return master.Find<protocol::Welcome>() != nullptr &&
                   member.Find<protocol::Welcome>() != nullptr;
        },
        3s));
    protocol::CreateRoom create;
    create.Name = "rules";
    // Only "note" is opened to members. "round" is not listed, so it stays with the master.
    create.Options.MemberRoomKeys = {{"note", "", 0}};
    master.Send(create);
    ASSERT_TRUE(PumpUntil(
        all, [&] { return master.Find<protocol::JoinedRoom>() != nullptr; }, 3s));
    // Joining second is what makes this client an ordinary member: the creator is the master, and
    // both gave the same user id.
    member.Send(protocol::JoinRoom{"rules"});
    ASSERT_TRUE(PumpUntil(
        all, [&] { return member.Find<protocol::JoinedRoom>() != nullptr; }, 3s));

    // The forbidden write goes first on purpose. Once the later "note" change has come through,
    // the server has already dealt with "round", so its absence means something without an extra
    // pause.
    member.Send(protocol::SetRoomProperties{Hashtable{{"round", Value(int32_t{9})}}});
    member.Send(protocol::SetRoomProperties{Hashtable{{"note", Value(int32_t{1})}}});
    // Two different clients are watched: the master for the change that was allowed, the member
    // for the refusal.
    ASSERT_TRUE(PumpUntil(
        all,
        [&] {
            return master.Find<protocol::RoomPropertiesChanged>() != nullptr &&
                   member.Find<protocol::OperationResult>() != nullptr;
        },
        3s));
    const auto* refused = member.Find<protocol::OperationResult>();
    EXPECT_EQ(refused->Code, protocol::ErrorCode::NotMaster) << refused->Message;
    for (TestClient* client : all) {
        // Goes through everything received and not just one match, so a second change that carried
        // "round" would be found too.
        for (const protocol::Message& message : client->Received()) {
            if (const auto* changed = std::get_if<protocol::RoomPropertiesChanged>(&message)) {
                EXPECT_EQ(changed->Properties.Find("round"), nullptr) << "the refused write";
                EXPECT_NE(changed->Properties.Find("note"), nullptr);
            }
        }
    }
}
