#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <thread>

#include "platform/net/wire/Protocol.h"
#include "tests/net/enet/ServerProcess.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FinalStandings.h"

using namespace std::chrono_literals;

namespace {

// Two headless clients against the server: one creates a room for friends, the other joins
// with the printed code; the seeded match is played with two bots.
class OnlineMatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(_server.Start(FOURFOLD_SERVER_PATH, {"--quiet"}, 5s));
        const std::string address = "127.0.0.1:" + std::to_string(_server.Port());
        ASSERT_TRUE(_creator.Start(
            FOURFOLD_CLIENT_PATH,
            {"--headless", "--front-end", "create", "--server", address, "--seed", "7", "--games",
             "2", "--nickname", "Alice", "--only", "GameScene_ClickRaceShort,GameScene_GhostRun"}));
        _code = _creator.WaitForLine(ChildProcess::Stream::Stderr, "room ", 20s);
        ASSERT_EQ(_code.size(), 4u) << _creator.Stderr();
        ASSERT_TRUE(
            _joiner.Start(FOURFOLD_CLIENT_PATH, {"--headless", "--front-end", "join", _code,
                                                 "--server", address, "--nickname", "Bob"}));
    }

    ServerProcess _server;
    ChildProcess _creator;
    ChildProcess _joiner;
    std::string _code;
};

TEST_F(OnlineMatchTest, CreateAndJoinPlayTheMatchToTheSameStandings) {
    EXPECT_EQ(_creator.Wait(240s), 0) << _creator.Stdout() << _creator.Stderr();
    EXPECT_EQ(_joiner.Wait(30s), 0) << _joiner.Stdout() << _joiner.Stderr();
    const std::string standings = FinalStandings(_creator.Stdout());
    EXPECT_NE(standings.find("Alice"), std::string::npos) << standings;
    EXPECT_NE(standings.find("Bob"), std::string::npos) << standings;
    EXPECT_NE(standings.find("Bot #"), std::string::npos) << standings;
    EXPECT_EQ(FinalStandings(_joiner.Stdout()), standings);
    EXPECT_NE(_joiner.Stdout().find("Match ended: ResultScene"), std::string::npos);
}

// A server that dies mid-round: both clients end on the login panel and exit, saying why.
TEST_F(OnlineMatchTest, ClientsExitWhenTheServerDiesMidRound) {
    std::this_thread::sleep_for(8s);  // into the first round
    _server.Signal(SIGKILL);
    EXPECT_EQ(_creator.Wait(60s), 1);
    EXPECT_EQ(_joiner.Wait(20s), 1);
    for (ChildProcess* client : {&_creator, &_joiner}) {
        EXPECT_NE(client->Stdout().find("the connection to the room server was lost"),
                  std::string::npos)
            << client->Stdout();
        EXPECT_NE(client->Stderr().find("the match did not finish"), std::string::npos);
    }
}

}  // namespace

namespace {

// Two players who create rooms for friends at the same moment with the same seed, each on a
// server of its own, get different codes: a private room's code does not follow the seed, so
// nobody can foresee it.
TEST(OnlineClientTest, CreatorsStartedAtOnceGetDifferentCodes) {
    ServerProcess servers[2];
    ChildProcess creators[2];
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(servers[i].Start(FOURFOLD_SERVER_PATH, {"--quiet"}, 5s));
        const std::string address = "127.0.0.1:" + std::to_string(servers[i].Port());
        ASSERT_TRUE(creators[i].Start(FOURFOLD_CLIENT_PATH, {"--headless", "--front-end", "create",
                                                             "--server", address, "--seed", "1"}));
    }
    std::string codes[2];
    for (int i = 0; i < 2; ++i) {
        codes[i] = creators[i].WaitForLine(ChildProcess::Stream::Stderr, "room ", 20s);
        ASSERT_EQ(codes[i].size(), 4u) << creators[i].Stderr();
    }
    EXPECT_NE(codes[0], codes[1]);
}

// The game and the server name the same default port in their help, and both tell their
// version.
TEST(OnlineClientTest, BothExecutablesShareTheDefaultPortAndTellTheirVersion) {
    const std::string port = std::to_string(protocol::DefaultPort);
    for (const char* path : {FOURFOLD_SERVER_PATH, FOURFOLD_CLIENT_PATH}) {
        ChildProcess help;
        ASSERT_TRUE(help.Start(path, {"--help"}));
        EXPECT_EQ(help.Wait(10s), 0) << path;
        EXPECT_NE(help.Stdout().find(port), std::string::npos) << help.Stdout();
        ChildProcess version;
        ASSERT_TRUE(version.Start(path, {"--version"}));
        EXPECT_EQ(version.Wait(10s), 0) << path << version.Stderr();
        EXPECT_NE(version.Stdout().find(FOURFOLD_VERSION), std::string::npos) << version.Stdout();
    }
}

// A server that does not answer: the client gives up on the login panel and says why.
TEST(OnlineClientTest, UnreachableServerEndsOnTheLoginPanel) {
    ChildProcess client;
    ASSERT_TRUE(client.Start(FOURFOLD_CLIENT_PATH,
                             {"--headless", "--front-end", "bots", "--server", "127.0.0.1:1"}));
    EXPECT_EQ(client.Wait(30s), 1);
    EXPECT_NE(client.Stdout().find("could not reach the room server: ConnectFailed"),
              std::string::npos)
        << client.Stdout() << client.Stderr();
}

}  // namespace
