#include <gtest/gtest.h>

#include <array>
#include <string>
#include <thread>

#include "tests/net/enet/ServerProcess.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FinalStandings.h"
#include "tests/support/RedisProcess.h"

using namespace std::chrono_literals;

namespace {

// Three fourfold-servers ("A", "B", "C") sharing one directory in a private redis-server, each
// telling the directory its real loopback address; headless clients know one server each.
class ClusterMatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (RedisProcess::Binary().empty()) {
            GTEST_SKIP() << "redis-server is not installed (scripts/install-deps.sh installs it)";
        }
        ASSERT_TRUE(_redis.Start());
        const std::string directory = "redis://127.0.0.1:" + std::to_string(_redis.Port());
        for (ServerProcess& server : _servers) {
            const uint16_t port = ServerProcess::FreePort();
            ASSERT_NE(port, 0);
            ASSERT_TRUE(server.Start(FOURFOLD_SERVER_PATH,
                                     {"--quiet", "--directory", directory, "--public-address",
                                      "127.0.0.1:" + std::to_string(port)},
                                     5s, port));
        }
    }

    std::string Address(size_t server) const {
        return "127.0.0.1:" + std::to_string(_servers[server].Port());
    }

    // Starts a headless client of `server` that takes `way` into a room ("create", "join" with
    // `code`, "random"); for "create" and "random" the code it got, once it is in the room.
    std::string StartClient(ChildProcess& client, size_t server, const std::string& way,
                            const std::string& nickname, const std::string& code = "",
                            const std::string& waitPlayers = "2") {
        std::vector<std::string> arguments = {"--headless", "--front-end", way};
        if (!code.empty()) {
            arguments.push_back(code);
        }
        const std::vector<std::string> rest = {
            "--server",       Address(server),
            "--nickname",     nickname,
            "--seed",         "7",
            "--games",        "2",
            "--wait-players", waitPlayers,
            "--only",         "GameScene_ClickRaceShort,GameScene_GhostRun"};
        arguments.insert(arguments.end(), rest.begin(), rest.end());
        EXPECT_TRUE(client.Start(FOURFOLD_CLIENT_PATH, arguments));
        return client.WaitForLine(ChildProcess::Stream::Stderr, "room ", 20s);
    }

    RedisProcess _redis;
    std::array<ServerProcess, 3> _servers;
};

// Two matches, each of a creator on one server and a friend who knows only another server and
// joins by the code; Redis is killed and started again while both play. Both matches play to
// the end with the same standings on both sides, and joins across servers work again after.
TEST_F(ClusterMatchTest, FriendsAtOtherServersPlayTheirMatchesThroughARedisRestart) {
    struct Pair {
        size_t CreatorServer;
        size_t FriendServer;
        ChildProcess Creator;
        ChildProcess Friend;
    };
    std::array<Pair, 2> pairs{Pair{1, 0, {}, {}}, Pair{2, 0, {}, {}}};
    for (size_t i = 0; i < pairs.size(); ++i) {
        Pair& pair = pairs[i];
        const std::string code =
            StartClient(pair.Creator, pair.CreatorServer, "create", "Host" + std::to_string(i));
        ASSERT_EQ(code.size(), 4u) << pair.Creator.Stderr();
        EXPECT_EQ(
            StartClient(pair.Friend, pair.FriendServer, "join", "Friend" + std::to_string(i), code),
            code)
            << pair.Friend.Stderr();
    }

    _redis.Kill();
    std::this_thread::sleep_for(1s);
    ASSERT_TRUE(_redis.Start());

    for (Pair& pair : pairs) {
        EXPECT_EQ(pair.Creator.Wait(240s), 0) << pair.Creator.Stdout() << pair.Creator.Stderr();
        EXPECT_EQ(pair.Friend.Wait(30s), 0) << pair.Friend.Stdout() << pair.Friend.Stderr();
        const std::string standings = FinalStandings(pair.Creator.Stdout());
        EXPECT_NE(standings.find("Bot #"), std::string::npos) << standings;
        EXPECT_EQ(FinalStandings(pair.Friend.Stdout()), standings);
    }

    // The servers registered their rooms again: a friend at A reaches a new room on B.
    ChildProcess creator;
    ChildProcess joiner;
    const std::string code = StartClient(creator, 1, "create", "Late");
    ASSERT_EQ(code.size(), 4u) << creator.Stderr();
    EXPECT_EQ(StartClient(joiner, 0, "join", "LateFriend", code), code) << joiner.Stderr();
}

// Six strangers at three servers, one after the other, fill rooms as one server would: the
// first four share the first room, the last two the next.
TEST_F(ClusterMatchTest, RandomPlayersAtThreeServersFillTheOldestRoomFirst) {
    std::array<ChildProcess, 6> players;
    std::vector<std::string> codes;
    for (size_t i = 0; i < players.size(); ++i) {
        codes.push_back(
            StartClient(players[i], i % 3, "random", "Player" + std::to_string(i), "", "4"));
        ASSERT_FALSE(codes.back().empty()) << players[i].Stderr();
    }
    EXPECT_EQ(codes, (std::vector<std::string>{codes[0], codes[0], codes[0], codes[0], codes[4],
                                               codes[4]}));
    EXPECT_NE(codes[4], codes[0]);
}

}  // namespace
