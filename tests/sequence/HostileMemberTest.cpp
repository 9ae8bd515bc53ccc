#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/fourfold/Autopilot.h"
#include "app/fourfold/StateHash.h"
#include "match/Constants.h"
#include "match/GameServerSystem.h"
#include "match/Leaderboard.h"
#include "platform/engine/App.h"
#include "platform/net/client/NetworkClient.h"
#include "tests/sequence/SequenceFixture.h"
#include "tests/support/ForgingTransport.h"
#include "tests/support/LogCapture.h"

namespace {

using protocol::SetPlayerProperties;
using protocol::SetRoomProperties;

// What a match ends in: every seat's match points on each client, and the master's state hash.
struct MatchOutcome {
    std::vector<std::string> Standings;
    uint64_t Hash = 0;
};

std::string ScoresOf(App& app) {
    App::Scope scope(app);
    std::string standings = MatchFixture::SceneOf(app) + ":";
    for (int seat = 1; seat <= Constants::MaxPlayersCount; ++seat) {
        standings += " " + std::to_string(seat) + "=" +
                     std::to_string(GameServerSystem::GetPlayerGlobalScore(seat));
    }
    return standings;
}

// Ann (the master) and Ben play a seeded match to its result scene. Ben's client is modified:
// at the first leaderboard `forged` goes out on its connection, past the client's own checks.
MatchOutcome Play(const std::vector<protocol::Message>& forged) {
    MatchFixture match(11);
    App& ann = match.AddPlayer("Ann");
    auto transport = std::make_unique<ForgingTransport>(match.Sim().Network().CreateClient());
    ForgingTransport& hostile = *transport;
    App& ben = match.AddPlayer("Ben", std::move(transport));
    match.CreateRoom(ann);
    match.JoinRoom(ben);
    match.StartMatch(ann);
    EXPECT_TRUE(match.RunUntil([&] {
        return MatchFixture::SceneOf(ann).starts_with("GameScene_") &&
               MatchFixture::SceneOf(ben).starts_with("GameScene_");
    }));
    match.Run(0.2f);  // the first leaderboard shows
    for (const protocol::Message& message : forged) {
        hostile.Forge(message);
    }
    Autopilot annPilot(ann);
    Autopilot benPilot(ben);
    Simulation& sim = match.Sim().Sim();
    const double end = sim.Now() + 120.0;
    while (sim.Now() < end && (MatchFixture::SceneOf(ann) != "ResultScene" ||
                               MatchFixture::SceneOf(ben) != "ResultScene")) {
        annPilot.Tick(sim.FrameTime());
        benPilot.Tick(sim.FrameTime());
        sim.Step();
    }
    App::Scope scope(ann);
    return MatchOutcome{{ScoresOf(ann), ScoresOf(ben)}, StateHash::Of(ann)};
}

// Every write that a member may not make is refused by the service (NotMaster, nothing
// applied), so the match ends exactly as it does without them.
TEST(HostileMemberTest, ForgedWritesAreRefusedAndTheMatchEndsAsWithoutThem) {
    const MatchOutcome fair = Play({});
    ASSERT_EQ(fair.Standings.front().rfind("ResultScene:", 0), 0u) << fair.Standings.front();

    struct Case {
        const char* Name;
        protocol::Message Forged;
        const char* Code;  // of the refusal
    };
    // A roster entry whose nickname length runs past its payload.
    const Value broken(CustomValue{79, nullptr, typeid(void),
                                   std::make_shared<const std::vector<uint8_t>>(
                                       std::vector<uint8_t>{2, 0, 40, 'B', 0, 0, 0, 0})});
    const Case cases[] = {
        {"skip to the last games",
         SetRoomProperties{Hashtable{{Constants::CurrentGameNumberProp, int32_t{3}}}}, "32756"},
        {"own match points", SetRoomProperties{Hashtable{{"global-score-2", int32_t{50}}}},
         "32756"},
        {"another seat's round points",
         SetRoomProperties{Hashtable{{"local-score-1", int32_t{-40}}}}, "32756"},
        {"the master's seat",
         SetPlayerProperties{0, Hashtable{{Constants::OnlinePlayerID, int32_t{1}}}}, "32756"},
        {"a broken roster entry in its own properties",
         SetPlayerProperties{0, Hashtable{{"entry", broken}}}, "32755"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LogCapture log;
        const MatchOutcome hostile = Play({c.Forged});
        EXPECT_EQ(hostile.Standings, fair.Standings);
        EXPECT_EQ(StateHash::ToHex(hostile.Hash), StateHash::ToHex(fair.Hash));
        EXPECT_THAT(log.Errors(), ::testing::Contains(
                                      ::testing::HasSubstr(std::string("(code ") + c.Code + ")")));
    }
}

}  // namespace
