/*
 * Tests that servers sharing one directory behave as one service: a room code belongs to a single
 * server, joins elsewhere are redirected to it, friend searches and lobby lists cover the other
 * servers, and a dead server's entries go away. The fixture starts Redis first, because the
 * servers are given its port on their command lines. Tests greet their clients and then mostly go
 * through Ask, which folds the different kinds of reply into one comparable result. Effects that
 * spread through the directory with a delay are awaited by polling against a deadline.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <set>
#include <thread>

#include "tests/net/enet/ServerProcess.h"
#include "tests/net/enet/TestClient.h"
#include "tests/support/RedisProcess.h"

using namespace std::chrono_literals;

namespace {

// Three fourfold-server processes sharing one directory in a private redis-server.
class ClusterTest : public testing::Test {
protected:
    void SetUp() override {
        // The skip returns from SetUp before any server starts, and GoogleTest then leaves out the
        // test body as well.
        if (RedisProcess::Binary().empty()) {
            GTEST_SKIP() << "redis-server is not installed (scripts/install-deps.sh installs it)";
        }
        ASSERT_TRUE(_redis.Start());
        const std::string directory = "redis://127.0.0.1:" + std::to_string(_redis.Port());
        ASSERT_TRUE(
            a.Start(FOURFOLD_SERVER_PATH,
                    {"--quiet", "--directory", directory, "--public-address", "a.test:7001"}, 5s));
        ASSERT_TRUE(
            b.Start(FOURFOLD_SERVER_PATH,
                    {"--quiet", "--directory", directory, "--public-address", "b.test:7002"}, 5s));
        ASSERT_TRUE(
            c.Start(FOURFOLD_SERVER_PATH,
                    {"--quiet", "--directory", directory, "--public-address", "c.test:7003"}, 5s));
    }

    // Connects `client` to `server` and says Hello.
    static void Greet(TestClient& client, const ServerProcess& server,
                      const std::string& userId = "user") {
        client.Connect("127.0.0.1", server.Port());
        // A failed ASSERT here leaves only Greet, not the calling test, which goes on with its
        // next statement.
        ASSERT_TRUE(PumpUntil(
            {&client}, [&] { return client.Connected(); }, 3s));
        client.Send(protocol::Hello{protocol::Version, userId, "nick", "1.0"});
        ASSERT_TRUE(PumpUntil(
            {&client}, [&] { return client.Find<protocol::Welcome>() != nullptr; }, 3s));
    }

    // Sends `request` and waits for its answer: JoinedRoom (Ok), a Redirect (Ok, with the
    // message "redirect ADDRESS") or an OperationResult.
    static protocol::OperationResult Ask(TestClient& client, const protocol::Message& request) {
        // Taken before the send, because Received() still holds the replies to earlier requests;
        // without it an old JoinedRoom would pass for the new answer.
        const size_t before = client.Received().size();
        client.Send(request);
        // This preset is what the caller gets if nothing arrives in 3 s, which is why PumpUntil's
        // own result is not looked at.
        protocol::OperationResult answer{0, protocol::ErrorCode::InvalidOperation, "no answer"};
        PumpUntil(
            {&client},
            [&] {
                // Messages of other kinds are passed over, so an event that arrives before the
                // reply does not end the wait.
                for (size_t i = before; i < client.Received().size(); ++i) {
                    const protocol::Message& message = client.Received()[i];
                    if (std::holds_alternative<protocol::JoinedRoom>(message)) {
                        answer = {0, protocol::ErrorCode::Ok, ""};
                        return true;
                    }
                    // A redirect also counts as Ok, so the code alone does not tell it from a
                    // completed join; tests that care compare Message.
                    if (const auto* redirect = std::get_if<protocol::Redirect>(&message)) {
                        answer = {redirect->Operation, protocol::ErrorCode::Ok,
                                  "redirect " + redirect->Address};
                        return true;
                    }
                    if (const auto* result = std::get_if<protocol::OperationResult>(&message)) {
                        answer = *result;
                        return true;
                    }
                }
                return false;
            },
            3s);
        return answer;
    }

    // Asks again, a little later each time, until the answer passes `done` or `limit` passes;
    // the last answer.
    template <typename Done>
    static protocol::OperationResult AskUntil(TestClient& client, const protocol::Message& request,
                                              Done done, std::chrono::milliseconds limit) {
        // The deadline is checked only between attempts, so a call can outlast `limit` by one 200
        // ms pause and one Ask of up to 3 s.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        protocol::OperationResult answer = Ask(client, request);
        while (!done(answer) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(200ms);
            answer = Ask(client, request);
        }
        return answer;
    }

    // Declared before the servers and therefore destroyed after them, so the directory outlives
    // the processes that use it.
    RedisProcess _redis;
    ServerProcess a;
    ServerProcess b;
    ServerProcess c;
};

TEST_F(ClusterTest, ACodeIsOneServersUntilThatServerDies) {
    TestClient onA, onB;
    Greet(onA, a);
    Greet(onB, b);
    ASSERT_EQ(Ask(onA, protocol::CreateRoom{"1234", {}}).Code, protocol::ErrorCode::Ok);

    // Server b holds no such room itself; it can know that the code is taken only through the
    // directory.
    EXPECT_EQ(Ask(onB, protocol::CreateRoom{"1234", {}}).Code,
              protocol::ErrorCode::GameIdAlreadyExists);
    EXPECT_EQ(Ask(onB, protocol::JoinRoom{"1234"}).Message, "redirect a.test:7001")
        << "a join is sent to the room's server";

    // SIGKILL cannot be caught, so the server has no chance to give up its code and the entry has
    // to expire by itself.
    a.Signal(SIGKILL);
    ASSERT_NE(a.Wait(3s), -1);
    // Within the directory's expiry the dead server's code is free for another.
    protocol::OperationResult create;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // The comma expression in the condition pauses 200 ms and then yields true, so the pause comes
    // only after a failed attempt that is still within the deadline.
    do {
        create = Ask(onB, protocol::CreateRoom{"1234", {}});
    } while (create.Code != protocol::ErrorCode::Ok &&
             std::chrono::steady_clock::now() < deadline &&
             (std::this_thread::sleep_for(200ms), true));
    EXPECT_EQ(create.Code, protocol::ErrorCode::Ok) << create.Message;
}

TEST_F(ClusterTest, TheFriendSearchSeesUsersOnEveryServer) {
    TestClient ann, bob, cat;
    Greet(ann, a, "ann");
    Greet(bob, b, "bob");
    Greet(cat, c, "cat");
    ASSERT_EQ(Ask(ann, protocol::CreateRoom{"6789", {}}).Code, protocol::ErrorCode::Ok);
    ASSERT_EQ(Ask(cat, protocol::CreateRoom{"7890", {}}).Code, protocol::ErrorCode::Ok);
    // Bob asks on server b while ann is on a and cat on c. Nobody connects as "dan", which covers
    // the offline case.
    bob.Send(protocol::FindFriends{{"ann", "dan", "bob", "cat"}});
    ASSERT_TRUE(PumpUntil(
        {&bob}, [&] { return bob.Find<protocol::FriendList>() != nullptr; }, 3s));
    // The checks go by index, so they also require the answers in the order asked: ann, dan, bob,
    // cat.
    const auto& friends = bob.Find<protocol::FriendList>()->Friends;
    ASSERT_EQ(friends.size(), 4u);
    EXPECT_TRUE(friends[0].IsOnline);
    EXPECT_EQ(friends[0].Room, "6789");
    EXPECT_FALSE(friends[1].IsOnline);
    EXPECT_TRUE(friends[2].IsOnline);
    // Online but in no room gives an empty room name.
    EXPECT_EQ(friends[2].Room, "");
    EXPECT_TRUE(friends[3].IsOnline);
    EXPECT_EQ(friends[3].Room, "7890");
}

TEST_F(ClusterTest, TheLobbyListsEveryServersRoomsUntilTheirServerDies) {
    TestClient onA, onB, onC, lobby;
    Greet(onA, a, "ann");
    Greet(onB, b, "bob");
    Greet(onC, c, "cat");
    ASSERT_EQ(Ask(onA, protocol::CreateRoom{"3333", {}}).Code, protocol::ErrorCode::Ok);
    ASSERT_EQ(Ask(onB, protocol::CreateRoom{"4444", {}}).Code, protocol::ErrorCode::Ok);
    ASSERT_EQ(Ask(onC, protocol::CreateRoom{"5555", {}}).Code, protocol::ErrorCode::Ok);
    // The lobby client sits on server a, where only 3333 was created; 4444 and 5555 have to come
    // from the other servers.
    Greet(lobby, a, "dan");
    lobby.Send(protocol::JoinLobby{});
    // The lobby's list as merged from every update so far.
    const auto listed = [&] {
        // Rebuilt from the first update on each call, in order of arrival: 4444 listed and later
        // marked as removed ends up absent, and a name listed twice counts once.
        std::set<std::string> rooms;
        for (const protocol::Message& message : lobby.Received()) {
            if (const auto* update = std::get_if<protocol::RoomListUpdate>(&message)) {
                for (const protocol::RoomInfo& room : update->Rooms) {
                    if (room.Removed) {
                        rooms.erase(room.Name);
                    } else {
                        rooms.insert(room.Name);
                    }
                }
            }
        }
        return rooms;
    };
    const std::set<std::string> all = {"3333", "4444", "5555"};
    EXPECT_TRUE(PumpUntil(
        {&lobby, &onA, &onB, &onC}, [&] { return listed() == all; }, 5s));

    b.Signal(SIGKILL);
    ASSERT_NE(b.Wait(3s), -1);
    // Within the directory's expiry (and a refresh of the list) its room leaves the list.
    const std::set<std::string> left = {"3333", "5555"};
    // The comparison is for the exact set, so losing a living server's room fails as well. onB is
    // no longer pumped because its server is gone.
    EXPECT_TRUE(PumpUntil(
        {&lobby, &onA, &onC}, [&] { return listed() == left; }, 10s));
}

TEST_F(ClusterTest, RoomsPlayOnWhileRedisIsAwayAndCreatesWorkAgainAfter) {
    TestClient host, guest;
    Greet(host, a);
    Greet(guest, a);
    ASSERT_EQ(Ask(host, protocol::CreateRoom{"2345", {}}).Code, protocol::ErrorCode::Ok);

    _redis.Kill();
    // The guest is on the server that holds the room, so the join can be settled there.
    EXPECT_EQ(Ask(guest, protocol::JoinRoom{"2345"}).Code, protocol::ErrorCode::Ok)
        << "a room in play needs no directory";
    const protocol::OperationResult refused = Ask(guest, protocol::CreateRoom{"3456", {}});
    EXPECT_EQ(refused.Code, protocol::ErrorCode::InvalidOperation);

    // The servers keep running with the URL they were started with, so they find Redis again only
    // if it returns on the same port.
    ASSERT_TRUE(_redis.Start());
    TestClient onB;
    Greet(onB, b);
    // After the next beats the room is listed again, and its code held by its server.
    const protocol::OperationResult join = AskUntil(
        onB, protocol::JoinRoom{"2345"},
        [](const protocol::OperationResult& answer) {
            return answer.Message == "redirect a.test:7001";
        },
        10s);
    EXPECT_EQ(join.Message, "redirect a.test:7001");
    // This is the code whose create was refused during the outage; taking it on another server
    // shows that the refusal left no claim behind.
    EXPECT_EQ(Ask(onB, protocol::CreateRoom{"3456", {}}).Code, protocol::ErrorCode::Ok);
}

}  // namespace
