#include <gtest/gtest.h>

#include <string>

#include "app/fourfold/Autopilot.h"
#include "platform/engine/App.h"
#include "platform/engine/Simulation.h"
#include "platform/net/client/NetworkClient.h"
#include "tests/sequence/SequenceFixture.h"

namespace {

// A link of 30 to 50 ms one way that loses 2 % of its packets: unreliable ones are gone (and
// the late ones dropped), reliable ones come again 0.2 s later and hold up those behind them.
LoopbackNetwork::Options LossyLink(uint64_t seed) {
    LoopbackNetwork::Options link;
    link.Seed = seed;
    link.Delay = 0.03f;
    link.Jitter = 0.02f;
    link.Loss = 0.02f;
    link.ReliableLoss = 0.02f;
    link.ResendDelay = 0.2f;
    return link;
}

class LossyLinkTest : public ::testing::TestWithParam<int> {};

// Two humans play a whole match over the lossy link, each pressing what a player presses; the
// master's client ends its connection in the frame it loads the results, as a process that
// exits then does. Both see the results: none is sent back to the main menu on the way.
TEST_P(LossyLinkTest, BothHumansReachTheResults) {
    const auto seed = static_cast<uint64_t>(GetParam());
    MatchFixture match(seed, LossyLink(seed));
    App& ann = match.AddPlayer("Ann");
    App& ben = match.AddPlayer("Ben");
    match.CreateRoom(ann);
    match.JoinRoom(ben);
    match.StartMatch(ann);
    Autopilot annPilot(ann);
    Autopilot benPilot(ben);
    Simulation& sim = match.Sim().Sim();
    bool annEnded = false;
    std::string annEnd;
    bool played[2] = {false, false};
    // Back in the main menu or at the results, once the match has begun.
    const auto over = [&played](App& app, int who) {
        const std::string& scene = MatchFixture::SceneOf(app);
        played[who] = played[who] || scene.rfind("GameScene_", 0) == 0;
        return played[who] && (scene == "ResultScene" || scene == "MainMenuScene");
    };
    for (const double end = sim.Now() + 600.0; sim.Now() < end && !(annEnded && over(ben, 1));) {
        if (!annEnded && over(ann, 0)) {
            annEnd = MatchFixture::SceneOf(ann);
            App::Scope scope(ann);
            MatchFixture::ClientOf(ann).Disconnect();
            annEnded = true;
        }
        annPilot.Tick(sim.FrameTime());
        benPilot.Tick(sim.FrameTime());
        sim.Step();
    }
    EXPECT_EQ(annEnd, "ResultScene");
    EXPECT_EQ(MatchFixture::SceneOf(ben), "ResultScene");
}

INSTANTIATE_TEST_SUITE_P(Rooms, LossyLinkTest, ::testing::Range(1, 21),
                         [](const auto& param) { return "Room" + std::to_string(param.param); });

}  // namespace
