#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

#include "app/fourfold/GameSimulation.h"
#include "heroes/BotController.h"
#include "heroes/BotJumpAreaSettings.h"
#include "heroes/BotMoveLogicAvoid.h"
#include "heroes/BotMoveLogicCollect.h"
#include "heroes/CharacterMoveController.h"
#include "heroes/PlatformerPlayerController.h"
#include "heroes/PlayersSpawner.h"
#include "lobby/SessionController.h"
#include "match/BotLevel.h"
#include "match/Constants.h"
#include "match/GameServerSystem.h"
#include "match/OnlinePlayer.h"
#include "match/OnlinePlayerIdentificator.h"
#include "platform/net/client/NetworkClient.h"
#include "platform/net/client/NetworkIdentity.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Text.h"
#include "tests/support/FieldSetter.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestRoster.h"

using ::testing::Contains;
using ::testing::HasSubstr;

namespace {

// The master client (seat 1) and one other human (seat 2) in a room whose roster has bots in
// seats 3 and 4. Each client's scene holds the spawner (scene view id 5) with team points, a
// session controller and an input driver; the heroes are the game's "Hero" template.
class SpawnSimulationTest : public ::testing::Test {
protected:
    // Both scenes give their spawner this same id, so that a remote call sent from one client's
    // spawner finds its counterpart on the other.
    static constexpr int SpawnerViewId = 5;

    // The order matters: room properties need a joined room, and the scenes are built once the
    // roster and seat numbers have reached the second client. A failed ASSERT inside PublishRoster
    // returns from that method alone, so the scenes are still built afterwards.
    void SetUp() override {
        _master = &_game.AddClient("master");
        _other = &_game.AddClient("other");
        for (App* app : {_master, _other}) {
            App::Scope scope(*app);
            OnlinePlayer::Register();
        }
        ASSERT_TRUE(_game.GatherInRoom({_master, _other}, "1234"));
        PublishRoster();
        for (App* app : {_master, _other}) {
            BuildScene(*app);
        }
    }

    void PublishRoster() {
        App::Scope scope(*_master);
        Client(*_master).CurrentRoom()->SetCustomProperties(
            {{Constants::PlayersList,
              TestRoster(
                  2, [](int seat, bool) { return "seat " + std::to_string(seat); }, 2)}});
        // The master assigns both seats itself: 1 to its own player and 2 to the other one, which
        // it looks up by the actor number taken from that client.
        Client(*_master).LocalPlayer().SetCustomProperties(
            {{Constants::OnlinePlayerID, int32_t{1}}});
        Client(*_master)
            .CurrentRoom()
            ->GetPlayer(Client(*_other).LocalActor())
            ->SetCustomProperties({{Constants::OnlinePlayerID, int32_t{2}}});
        // Properties travel through the simulated network, so setting them on the master does not
        // make them readable on the other client at once. The wait ends when that client sees both
        // the player list and the owner of seat 2.
        ASSERT_TRUE(RunUntil([&] {
            App::Scope otherScope(*_other);
            return GameServerSystem::GetPlayersList() != nullptr &&
                   GameServerSystem::GetNetworkPlayerByID(2) != nullptr;
        }));
    }

    // The points are created before the spawner because SetFields looks up the names "A1" to "B3"
    // in this scene. Team 1 gets x = -3, -6 and -9, team 2 gets x = 3, 6 and 9.
    static void BuildScene(App& app) {
        App::Scope scope(app);
        Scene& scene = app.GetScene();
        scene.BeginBatch();
        for (int i = 1; i <= 3; ++i) {
            scene.CreateObject("A" + std::to_string(i))
                .GetTransform()
                .SetPosition({-3.0f * static_cast<float>(i), 0.0f, 0.0f});
            scene.CreateObject("B" + std::to_string(i))
                .GetTransform()
                .SetPosition({3.0f * static_cast<float>(i), 0.0f, 0.0f});
        }
        scene.CreateObject("Session").AddComponent<SessionController>();
        scene.CreateObject("Input").AddComponent<PlatformerPlayerController>();
        GameObject& spawner = scene.CreateObject("Spawner");
        spawner.AddComponent<NetworkIdentity>().SetSceneViewId(SpawnerViewId);
        SetFields(spawner.AddComponent<PlayersSpawner>(),
                  {{"_prefabName", "Hero"},
                   {"_botMoveLogicType", static_cast<int>(BotMoveLogicType::TagGame)},
                   {"_team1SpawnPoints", {"A1", "A2", "A3"}},
                   {"_team2SpawnPoints", {"B1", "B2", "B3"}}});
        scene.EndBatch();
    }

    // The heroes of `app` by seat.
    static std::map<int, GameObject*> Heroes(App& app) {
        std::map<int, GameObject*> heroes;
        for (auto* id : app.GetScene().FindObjectsOfType<OnlinePlayerIdentificator>()) {
            // An id of 0 means that no seat has been assigned yet, so such heroes are not counted.
            // Two heroes with the same seat would share one entry, so the size of the map is the
            // number of distinct seats.
            if (id->ID() != 0) {
                heroes[id->ID()] = &id->GetGameObject();
            }
        }
        return heroes;
    }

    // Searches direct children by name. When none matches, it records a failure and returns the
    // parent, so that the caller still has a valid reference.
    static GameObject& Child(GameObject& object, const std::string& name) {
        for (Transform* child : object.GetTransform().Children()) {
            if (child->GetGameObject().Name() == name) {
                return child->GetGameObject();
            }
        }
        ADD_FAILURE() << object.Name() << " has no child " << name;
        return object;
    }

    static PlayersSpawner& Spawner(App& app) {
        return *app.GetScene().FindObjectOfType<PlayersSpawner>();
    }

    // Advances the whole simulation, not one client, until the condition holds or the given
    // simulated seconds run out; false means that it never held.
    bool RunUntil(const std::function<bool()>& condition, float seconds = 5.0f) {
        return _game.Sim().RunUntil(condition, seconds);
    }
    static NetworkClient& Client(App& app) { return *app.Find<NetworkClient>(); }

    static GameSimulation::Options Options() {
        GameSimulation::Options options;
        // A fixed seed and frame time keep runs repeatable; the time limits in the jump tests are
        // measured in frames of 1/30 s.
        options.Seed = 3;
        options.FrameTime = 1.0f / 30.0f;
        return options;
    }

    GameSimulation _game{Options()};
    App* _master = nullptr;
    App* _other = nullptr;
};

// The tag game's single player is the bot in seat 4 (team 2, with the weapon); the humans
// and the other bot are team 1.
TEST_F(SpawnSimulationTest, HumansCreateTheirOwnHeroesAndTheMasterDrivesTheBots) {
    {
        App::Scope scope(*_master);
        Spawner(*_master).SpawnAllHeroesMaster({{4, 2}, {1, 1}, {2, 1}, {3, 1}}, 4);
    }
    // The second client is waited for as well, because the humans create their own heroes and the
    // copies need time to cross the network.
    ASSERT_TRUE(
        RunUntil([&] { return Heroes(*_master).size() == 4 && Heroes(*_other).size() == 4; }));
    _game.Sim().Run(0.2f);

    // Seat 4 is the sole team-2 seat and takes B1 at x = 3; seats 1, 2 and 3 take A1, A2 and A3 at
    // -3, -6 and -9.
    const std::map<int, float> wantedX{{4, 3.0f}, {1, -3.0f}, {2, -6.0f}, {3, -9.0f}};
    for (App* app : {_master, _other}) {
        for (const auto& [seat, hero] : Heroes(*app)) {
            // The tolerance of 0.3 leaves room for movement in the frames already run, yet stays
            // far below the 3 units between neighbouring points, so a swapped seat still fails.
            EXPECT_NEAR(hero->GetTransform().Position().x, wantedX.at(seat), 0.3f)
                << app->Name() << " seat " << seat;
            const bool mine = hero->GetComponent<NetworkIdentity>()->IsMine();
            // On the other client this expects ownership of seat 2 alone; on the master it expects
            // ownership of all seats but 2, which includes both bots.
            EXPECT_EQ(mine, (app == _other) == (seat == 2)) << app->Name() << " seat " << seat;
            // Drivers only on the master's copies of bot heroes.
            EXPECT_EQ(hero->GetComponent<BotController>() != nullptr, app == _master && seat >= 3)
                << app->Name() << " seat " << seat;
            // The weapon is shown on every client, for the team-2 bot only.
            EXPECT_EQ(Child(*hero, "Nickname").GetComponent<Text>()->GetText(),
                      "seat " + std::to_string(seat));
            EXPECT_EQ(Child(*hero, "Weapon").ActiveSelf(), seat == 4)
                << app->Name() << " seat " << seat;
        }
    }

    // The map returned by Heroes is a temporary, but the strategy belongs to the hero's
    // controller, so the pointer outlives the statement. Indexing with 4 is sound because the loop
    // above has already looked up the seats found.
    auto* chaser = dynamic_cast<BotMoveLogicCollect*>(
        Heroes(*_master)[4]->GetComponent<BotController>()->MoveLogic.get());
    ASSERT_NE(chaser, nullptr);
    EXPECT_EQ(chaser->TagToCollect, "Player");
    EXPECT_FLOAT_EQ(chaser->Speed, 0.925f);
    auto* runner = dynamic_cast<BotMoveLogicAvoid*>(
        Heroes(*_master)[3]->GetComponent<BotController>()->MoveLogic.get());
    ASSERT_NE(runner, nullptr);
    EXPECT_FLOAT_EQ(runner->DistanceToAvoid, 10.0f);
    EXPECT_FLOAT_EQ(runner->Speed, 0.925f);

    // On each client the input driver must be bound to the hero of that client's own seat, not to
    // the copy of the other human's hero.
    for (auto [app, seat] : {std::pair{_master, 1}, std::pair{_other, 2}}) {
        auto* input = app->GetScene().FindObjectOfType<PlatformerPlayerController>();
        EXPECT_EQ(input->MoveController.Get(),
                  Heroes(*app)[seat]->GetComponent<CharacterMoveController>());
        // This is the stored spawn position, not the moving hero's, hence the much tighter
        // tolerance.
        EXPECT_NEAR(Spawner(*app).GetLocalHeroSavedPosition().x, wantedX.at(seat), 1e-4f);
    }
}

// The second client sends the master the same kind of request that the master uses to make a human
// spawn. The master has to refuse it because of who sent it, so neither client may end up with a
// hero.
TEST_F(SpawnSimulationTest, SpawnRequestFromAnotherThanTheMasterIsRefused) {
    {
        App::Scope scope(*_other);
        Spawner(*_other).GetComponent<NetworkIdentity>()->RPC(
            "SpawnLocalPlayerHero", *Client(*_other).CurrentRoom()->GetPlayer(1), int32_t{1},
            Vector3{0.0f, 0.0f, 0.0f}, false);
    }
    // The call has been sent but not yet delivered; the refusal is logged while the simulation
    // runs, so capturing can start here.
    LogCapture log;
    _game.Sim().Run(0.5f);
    EXPECT_THAT(log.Errors(), Contains(HasSubstr("Refused remote call \"SpawnLocalPlayerHero\"")));
    EXPECT_TRUE(Heroes(*_master).empty());
    EXPECT_TRUE(Heroes(*_other).empty());
}

TEST_F(SpawnSimulationTest, SeatWithoutAPositionIsSkipped) {
    // Capturing starts before the spawn call, since the missing point is reported during
    // placement.
    LogCapture log;
    {
        App::Scope scope(*_master);
        // Four team-1 seats for three team-1 points: the last seat gets no position.
        Spawner(*_master).SpawnAllHeroesMaster({{1, 1}, {2, 1}, {3, 1}, {4, 1}}, 0);
    }
    // Waiting for three heroes on the second client covers the network delay; the extra 0.3 s then
    // gives a wrongly spawned fourth hero time to appear before the counts are checked.
    ASSERT_TRUE(RunUntil([&] { return Heroes(*_other).size() == 3; }));
    _game.Sim().Run(0.3f);
    EXPECT_EQ(Heroes(*_master).size(), 3u);
    EXPECT_EQ(Heroes(*_master).count(4), 0u);
    EXPECT_THAT(log.Errors(), ErrorsAre({"_team1SpawnPoints has no point #4",
                                         "seat 4 has no position; its hero is not spawned"}));
}

// Calling the master's entry point on the other client must have no effect. With nothing to wait
// for, the test runs half a second and checks that the master still has no heroes.
TEST_F(SpawnSimulationTest, OnlyTheMasterSpawns) {
    {
        App::Scope scope(*_other);
        Spawner(*_other).SpawnAllHeroesMaster({{1, 0}, {2, 0}, {3, 0}, {4, 0}}, 0);
    }
    _game.Sim().Run(0.5f);
    EXPECT_TRUE(Heroes(*_master).empty());
}

struct JumpAreaCase {
    const char* Name;
    bool WithSettings;
    // Lower and upper limits, because the jump is noticed at frame ends and may show a little
    // later than the delay itself.
    float EarliestJump;  // seconds after the contact
    float LatestJump;
    float ImpulseScale;  // the multiplier the jump used
};

struct BotLevelCase {
    const char* Name;
    // The room's "bot-level"; nullopt: not set.
    std::optional<int32_t> RoomValue;
    BotLevel Level;
    float Speed;
    float DistanceToAvoid;
};

class BotLevelTest : public SpawnSimulationTest,
                     public ::testing::WithParamInterface<BotLevelCase> {};

// The tag game's bots (speed 0.925; the runners flee within 10) at the room's level: hard ones
// gain a quarter of a stick but never pass a full one; a value no chooser writes is normal.
TEST_P(BotLevelTest, SpawnedBotsPlayAtTheRoomsLevel) {
    const BotLevelCase& c = GetParam();
    App::Scope scope(*_master);
    if (c.RoomValue) {
        Client(*_master).CurrentRoom()->SetCustomProperties(
            {{Constants::BotLevelProp, *c.RoomValue}});
    }
    Spawner(*_master).SpawnAllHeroesMaster({{4, 2}, {1, 1}, {2, 1}, {3, 1}}, 4);
    ASSERT_TRUE(RunUntil([&] { return Heroes(*_master).size() == 4; }));
    for (int seat : {3, 4}) {
        BotMoveLogic* logic =
            Heroes(*_master)[seat]->GetComponent<BotController>()->MoveLogic.get();
        ASSERT_NE(logic, nullptr);
        EXPECT_EQ(logic->Level(), c.Level) << "seat " << seat;
        EXPECT_FLOAT_EQ(logic->Speed, c.Speed) << "seat " << seat;
    }
    auto* runner = dynamic_cast<BotMoveLogicAvoid*>(
        Heroes(*_master)[3]->GetComponent<BotController>()->MoveLogic.get());
    ASSERT_NE(runner, nullptr);
    EXPECT_FLOAT_EQ(runner->DistanceToAvoid, c.DistanceToAvoid);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BotLevelTest,
    ::testing::Values(BotLevelCase{"NotSet", std::nullopt, BotLevel::Normal, 0.925f, 10.0f},
                      BotLevelCase{"Easy", -1, BotLevel::Easy, 0.925f * 0.75f, 9.0f},
                      BotLevelCase{"Hard", 1, BotLevel::Hard, 1.0f, 10.0f},
                      BotLevelCase{"OutOfRange", 5, BotLevel::Normal, 0.925f, 10.0f}),
    [](const auto& param) { return std::string(param.param.Name); });

class JumpAreaTest : public SpawnSimulationTest,
                     public ::testing::WithParamInterface<JumpAreaCase> {};

// A bot hero on the master stands on the ground; a jump area is then put round it.
TEST_P(JumpAreaTest, JumpsAfterTheAreasDelayWithItsMultiplier) {
    const JumpAreaCase& c = GetParam();
    App& app = *_master;
    App::Scope scope(app);
    Scene& scene = app.GetScene();
    scene.BeginBatch();
    GameObject& ground = scene.CreateObject("Ground");
    // Centred at -0.5 with a height of 1, the ground has its top at y = 0, where the hero's feet
    // start.
    ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<BoxCollider2D>().SetSize({20.0f, 1.0f});
    scene.EndBatch();
    GameObject* hero = app.Instantiate("Hero", {0.0f, 0.0f, 0.0f});
    ASSERT_NE(hero, nullptr);
    // The driver gets no MoveLogic, so no strategy moves the hero and an upward velocity can be
    // put down to the jump area.
    hero->AddComponent<BotController>().StartGame();
    _game.Sim().Run(0.3f);  // settle on the ground (still awake, as a walking bot is)

    // Tag, trigger flag and settings are all in place before the next frame runs, so the first
    // contact already meets the finished area.
    scene.BeginBatch();
    GameObject& area = scene.CreateObject("Area");
    area.SetTag("BotJumpArea");
    area.GetTransform().SetPosition(hero->GetTransform().Position());
    auto& box = area.AddComponent<BoxCollider2D>();
    box.SetSize({3.0f, 3.0f});
    box.SetIsTrigger(true);
    if (c.WithSettings) {
        // Equal ends of the range fix the delay at 0.3 s, and the multiplier of 2 makes the jump
        // differ clearly from the default one.
        SetFields(area.AddComponent<BotJumpAreaSettings>(),
                  {{"JumpPowerMultipler", 2.0f}, {"DelayRange", {0.3f, 0.3f}}});
    }
    scene.EndBatch();

    auto* body = hero->GetComponent<Rigidbody2D>();
    const double start = _game.Sim().Now();

    // A hero at rest stays below 0.5, so crossing it marks the jump. The condition is checked as
    // frames pass, so the measured time can lag by about a frame of 0.033 s; the case limits allow
    // 0.1 s.
    ASSERT_TRUE(RunUntil([&] { return body->Velocity().y > 0.5f; }, 1.0f));
    const double jumpedAfter = _game.Sim().Now() - start;
    EXPECT_GE(jumpedAfter, c.EarliestJump);
    EXPECT_LE(jumpedAfter, c.LatestJump);
    // The impulse is DefaultJumpPower per unit of multiplier; gravity took a frame's worth.
    const float impulse = body->Velocity().y * body->Mass();
    // The tolerance is a tenth of the default power, while multipliers 1 and 2 differ by the whole
    // of it, so ignoring the area's setting would fail.
    EXPECT_NEAR(impulse, CharacterMoveController::DefaultJumpPower * c.ImpulseScale,
                0.1f * CharacterMoveController::DefaultJumpPower);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JumpAreaTest,
    ::testing::Values(JumpAreaCase{"WithoutSettingsAtOnce", false, 0.0f, 0.1f, 1.0f},
                      JumpAreaCase{"WithSettingsAfterTheDelay", true, 0.3f, 0.4f, 2.0f}),
    [](const auto& param) { return std::string(param.param.Name); });

struct LastingJumpAreaCase {
    const char* Name;
    // Height of the hero's feet above the ground when the area is put round it.
    float StartHeight;
    // Whether the area is moved away once the hero has jumped.
    bool LeaveAfterFirstJump;
    // A range rather than an exact count, as the number of jumps in 2.5 s depends on how long each
    // flight and landing takes.
    int MinJumps;
    int MaxJumps;
};

class LastingJumpAreaTest : public SpawnSimulationTest,
                            public ::testing::WithParamInterface<LastingJumpAreaCase> {};

// A side-view bot hero on the master in a jump area round it, counted over 2.5 s: the contact
// lasts while the hero overlaps the area, so the hero jumps whenever its controller allows.
TEST_P(LastingJumpAreaTest, JumpsWheneverItCanWhileItOverlapsTheArea) {
    const LastingJumpAreaCase& c = GetParam();
    App& app = *_master;
    App::Scope scope(app);
    Scene& scene = app.GetScene();
    scene.BeginBatch();
    GameObject& ground = scene.CreateObject("Ground");
    ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<BoxCollider2D>().SetSize({20.0f, 1.0f});
    scene.EndBatch();
    GameObject* hero = app.Instantiate("HeroSide", {0.0f, c.StartHeight, 0.0f});
    ASSERT_NE(hero, nullptr);
    hero->AddComponent<BotController>().StartGame();
    auto* body = hero->GetComponent<Rigidbody2D>();
    if (c.StartHeight == 0.0f) {
        _game.Sim().Run(0.3f);  // settle on the ground
    } else {
        _game.Sim().Run(0.05f);  // falling
        // Makes sure that the hero is still in the air when the area appears; otherwise this case
        // would repeat the standing one.
        ASSERT_LT(body->Velocity().y, -0.1f);
    }

    scene.BeginBatch();
    GameObject& area = scene.CreateObject("Area");
    area.SetTag("BotJumpArea");
    area.SetLayer(PhysicsSettings::IgnoreRaycastLayer);
    // The area reaches from y = 0 to 3 and from x = -1.5 to 1.5, so it covers the hero both on the
    // ground and one unit above it.
    area.GetTransform().SetPosition({0.0f, 1.5f, 0.0f});
    auto& box = area.AddComponent<BoxCollider2D>();
    box.SetSize({3.0f, 3.0f});
    box.SetIsTrigger(true);
    scene.EndBatch();

    int jumps = 0;
    bool rising = false;
    _game.Sim().RunUntil(
        [&] {
            // A jump is counted when the velocity rises past 0.5, not for each frame spent rising.
            // Velocities of 0, 6, 3, -2, 0 and 6 count as two jumps.
            const bool now = body->Velocity().y > 0.5f;
            if (now && !rising) {
                ++jumps;
                if (c.LeaveAfterFirstJump) {
                    // At x = 50 the area spans 48.5 to 51.5, far from the hero, which ends the
                    // contact.
                    area.GetTransform().SetPosition({50.0f, 1.5f, 0.0f});
                }
            }
            rising = now;
            // Never true, so the simulation runs the full 2.5 s; the result of RunUntil is
            // therefore ignored.
            return false;
        },
        2.5f);
    EXPECT_GE(jumps, c.MinJumps);
    EXPECT_LE(jumps, c.MaxJumps);
}

// Standing in the area must give at least two jumps, which shows that a lasting contact triggers
// again after landing. Entering in the air needs at least one, made after the fall. Once the area
// has moved away the count must stay at exactly one.
INSTANTIATE_TEST_SUITE_P(
    Cases, LastingJumpAreaTest,
    ::testing::Values(LastingJumpAreaCase{"StandingInItJumpsOnEachLanding", 0.0f, false, 2, 4},
                      LastingJumpAreaCase{"EnteredInTheAirJumpsOnLanding", 1.0f, false, 1, 4},
                      LastingJumpAreaCase{"LeftItJumpsNoMore", 0.0f, true, 1, 1}),
    [](const auto& param) { return std::string(param.param.Name); });

}  // namespace
