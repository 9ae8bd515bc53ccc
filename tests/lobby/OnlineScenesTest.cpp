#include <gtest/gtest.h>

#include <string>

#include "tests/net/enet/ServerProcess.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FinalStandings.h"

using namespace std::chrono_literals;

namespace {

// Simulated seconds the clients play per second of the wall clock: both at the same pace, a
// few times faster than life, so that the 23 rounds cost a few minutes in all.
constexpr const char* Pace = "4";

struct OnlineScene {
    const char* Scene;
    int Seed;
};

void PrintTo(const OnlineScene& scene, std::ostream* out) {
    *out << scene.Scene << " seed " << scene.Seed;
}

class OnlineScenesTest : public ::testing::TestWithParam<OnlineScene> {};

// Each mini-game ends over a real server as it does in the process: two humans, each a headless
// client through the main menu (one creates the room, the other joins by its code), play the
// scene with two bots to the results, and both see the same standings.
TEST_P(OnlineScenesTest, TwoHumansOverTheServerPlayTheRoundToTheResults) {
    const OnlineScene& play = GetParam();
    ServerProcess server;
    ASSERT_TRUE(server.Start(FOURFOLD_SERVER_PATH, {"--quiet"}, 5s));
    const std::string address = "127.0.0.1:" + std::to_string(server.Port());
    const std::string seed = std::to_string(play.Seed);
    ChildProcess creator;
    ASSERT_TRUE(creator.Start(FOURFOLD_CLIENT_PATH,
                              {"--headless", "--front-end", "create", "--server", address, "--seed",
                               seed, "--pace", Pace, "--nickname", "Alice", "--only", play.Scene}));
    const std::string code = creator.WaitForLine(ChildProcess::Stream::Stderr, "room ", 20s);
    ASSERT_EQ(code.size(), 4u) << creator.Stderr();
    ChildProcess joiner;
    ASSERT_TRUE(joiner.Start(FOURFOLD_CLIENT_PATH,
                             {"--headless", "--front-end", "join", code, "--server", address,
                              "--seed", seed, "--pace", Pace, "--nickname", "Bob"}));
    EXPECT_EQ(creator.Wait(200s), 0) << creator.Stdout() << creator.Stderr();
    EXPECT_EQ(joiner.Wait(20s), 0) << joiner.Stdout() << joiner.Stderr();
    EXPECT_NE(creator.Stdout().find("Match ended: ResultScene"), std::string::npos);
    EXPECT_NE(joiner.Stdout().find("Match ended: ResultScene"), std::string::npos);
    const std::string standings = FinalStandings(creator.Stdout());
    EXPECT_NE(standings.find("Bob"), std::string::npos) << standings;
    EXPECT_EQ(FinalStandings(joiner.Stdout()), standings);
}

// Every scene with a seed of its own; the tank chase with the seed on which both humans once
// outran it until its ground ran out.
INSTANTIATE_TEST_SUITE_P(
    MiniGames, OnlineScenesTest,
    ::testing::Values(
        OnlineScene{"GameScene_Arrows", 1}, OnlineScene{"GameScene_CollectStars", 2},
        OnlineScene{"GameScene_CollectStarsJumping", 3}, OnlineScene{"GameScene_GhostRun", 4},
        OnlineScene{"GameScene_CollectApples", 6}, OnlineScene{"GameScene_RunAndJump", 7},
        OnlineScene{"GameScene_AvoidBombs", 8}, OnlineScene{"GameScene_AvoidLightning", 9},
        OnlineScene{"GameScene_ClickRaceShort", 10}, OnlineScene{"GameScene_JumpUp", 11},
        OnlineScene{"GameScene_InverseRun", 12}, OnlineScene{"GameScene_FallingBlocks", 13},
        OnlineScene{"GameScene_Football", 14}, OnlineScene{"GameScene_AvoidPlayerWithHummer", 15},
        OnlineScene{"GameScene_JumpRightSide", 16}, OnlineScene{"GameScene_FireRun", 17},
        OnlineScene{"GameScene_LabirintRun", 18}, OnlineScene{"GameScene_MathClass", 19},
        OnlineScene{"GameScene_Rockets", 20}, OnlineScene{"GameScene_IceRun", 21},
        OnlineScene{"GameScene_CountingStars", 22}, OnlineScene{"GameScene_Airplanes", 23},
        OnlineScene{"GameScene_RunAwayFromTank", 5}),
    [](const auto& param) { return std::string(param.param.Scene).substr(10); });

}  // namespace
