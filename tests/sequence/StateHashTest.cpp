/*
 * Checks that StateHash::Of stands for an app's state: it moves when the state does, and a match
 * run from the same seed ends in the same hash. The fixture puts one client in a room and changes
 * its scene, bodies and room properties step by step, hashing before and after. The remaining
 * tests play a headless ghost run, in this process through HeadlessRunner or in a child process
 * through its JSON report. They compare the final hashes with a pinned value, with another seed's,
 * and with each other.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/fourfold/GameSimulation.h"
#include "app/fourfold/HeadlessRunner.h"
#include "app/fourfold/StateHash.h"
#include "platform/engine/AssetDatabase.h"
#include "platform/net/client/NetworkClient.h"
#include "platform/net/client/NetworkRoom.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "tests/support/ChildProcess.h"

namespace {

// One client in a room with a falling box and a plain object.
class StateHashTest : public ::testing::Test {
protected:
    // The short run at the end lets the box start falling, so the first hash is taken of a scene
    // already in motion.
    StateHashTest() : app(sim.AddClient("A")) {
        EXPECT_TRUE(sim.GatherInRoom({&app}, "hash"));
        App::Scope scope(app);
        box = &app.GetScene().CreateObject("Box");
        box->AddComponent<BoxCollider2D>();
        body = &box->AddComponent<Rigidbody2D>();
        plain = &app.GetScene().CreateObject("Plain");
        sim.Sim().Run(0.2f);
    }

    // Must stay declared above `app`: members are initialised in order of declaration, and `app`
    // is bound to a client that `sim` creates.
    GameSimulation sim;
    App& app;
    GameObject* box = nullptr;
    Rigidbody2D* body = nullptr;
    GameObject* plain = nullptr;
};

TEST_F(StateHashTest, EveryPartOfTheStateMovesTheHash) {
    struct Case {
        const char* Name;
        std::function<void()> Change;
    };
    // The cases run in this order on one app, each on top of the changes before it. The destroy
    // case must follow those that use `plain`.
    const Case cases[] = {
        {"position by one bit",
         [&] {
             // The smallest step a float can take: an x of 0 becomes about 1.4e-45, so a hash over
             // rounded values would miss it.
             Vector3 p = plain->GetTransform().LocalPosition();
             p.x = std::nextafter(p.x, 1.0f);
             plain->GetTransform().SetLocalPosition(p);
         }},
        {"rotation", [&] { plain->GetTransform().SetLocalRotation(90.0f); }},
        {"scale",
         [&] {
             plain->GetTransform().SetLocalScale({2, 1, 1});
         }},
        {"active", [&] { plain->SetActive(false); }},
        {"body velocity",
         [&] {
             body->SetVelocity(body->Velocity() + Vector2{0.0f, 1e-3f});
         }},
        {"body type", [&] { body->SetBodyType(BodyType2D::Kinematic); }},
        {"a new object", [&] { app.GetScene().CreateObject("Late"); }},
        {"a destroyed object", [&] { plain->Destroy(); }},
        {"room property",
         [&] {
             GameSimulation::ClientOf(app).CurrentRoom()->SetCustomProperties(
                 Hashtable{{"k", Value(int32_t{1})}});
             sim.Sim().Step();
         }},
    };
    App::Scope scope(app);
    for (const Case& c : cases) {
        // Taken afresh for each case, because the earlier changes are still in place. Hashing
        // twice also shows that taking the hash leaves the state as it was.
        const uint64_t before = StateHash::Of(app);
        EXPECT_EQ(StateHash::Of(app), before) << "same state, same hash";
        c.Change();
        EXPECT_NE(StateHash::Of(app), before) << c.Name;
    }
}

TEST(StateHashFormTest, HexIsSixteenLowerCaseDigits) {
    // Zero shows the padding to full width; the next value shows the letter case and that the
    // highest digit comes first.
    EXPECT_EQ(StateHash::ToHex(0), "0000000000000000");
    EXPECT_EQ(StateHash::ToHex(0xF0AC39F5A3673203ull), "f0ac39f5a3673203");
}

// Plays one headless match limited to the ghost run. The seed is the one option that varies, so a
// differing hash between two calls comes from it.
HeadlessRunner::Report GhostRun(uint64_t seed) {
    HeadlessRunner::Options options;
    options.Seed = seed;
    options.Only = {"GameScene_GhostRun"};
    options.AssetRoot = AssetDatabase::FindRoot();
    return HeadlessRunner(options).Run(nullptr);
}

// The pinned digest of a seeded ghost run: the round's heroes and bots under physics as its
// leaderboard appears, then the result scene. A change of game behaviour moves it: re-pin it
// deliberately with the value the failure prints.
TEST(StateHashPinTest, SeededGhostRunEndsInThePinnedState) {
    // A run that stopped in another scene would fail here first, rather than show up as a puzzling
    // hash to re-pin.
    const HeadlessRunner::Report report = GhostRun(1);
    ASSERT_EQ(report.End, "ResultScene");
    const std::string actual = StateHash::ToHex(report.Hash);
    EXPECT_EQ(actual, "4fa0be49b69dd705")
        << "the seeded ghost run now hashes to " << actual
        << "; if the change of behaviour is meant, pin that value";
    // The pin alone would also hold for a hash that ignores the match; a second seed rules that
    // out.
    const HeadlessRunner::Report other = GhostRun(2);
    ASSERT_EQ(other.End, "ResultScene");
    EXPECT_NE(other.Hash, report.Hash) << "another seed, another match";
}

// The `fourfold` executable's JSON report, with `arguments` after the program name.
std::string RunFourfold(const std::vector<std::string>& arguments) {
    // Empty when the program does not start or its wait gives anything but exit code 0. The
    // caller's JSON parse then yields no object, and its assertion fails.
    ChildProcess process;
    if (!process.Start(FOURFOLD_CLIENT_PATH, arguments) ||
        process.Wait(std::chrono::minutes(2)) != 0) {
        return {};
    }
    return process.Stdout();
}

TEST(StateHashProcessTest, SameSeedGivesTheSameHashInTwoProcesses) {
    const std::vector<std::string> arguments = {"--headless",
                                                "--bots",
                                                "--seed",
                                                "4",
                                                "--json",
                                                "--only",
                                                "GameScene_GhostRun",
                                                "--assets",
                                                AssetDatabase::FindRoot()};
    // With exceptions turned off, text that is no JSON, the empty string included, parses to a
    // discarded value instead of throwing.
    nlohmann::json first = nlohmann::json::parse(RunFourfold(arguments), nullptr, false);
    nlohmann::json second = nlohmann::json::parse(RunFourfold(arguments), nullptr, false);
    ASSERT_TRUE(first.is_object() && second.is_object());
    EXPECT_EQ(first["end"], "ResultScene");
    // Fatal, because get<std::string>() below throws on a value of another type.
    ASSERT_TRUE(first["hash"].is_string());
    EXPECT_EQ(first["hash"].get<std::string>().size(), 16u);
    EXPECT_EQ(first["hash"], second["hash"]);
    // GhostRun(4) uses the same seed, mini-game and asset root as the arguments above, so the
    // executable and the library must agree.
    EXPECT_EQ(first["hash"], StateHash::ToHex(GhostRun(4).Hash)) << "the runner in this process";
}

}  // namespace
