#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/fourfold/Autopilot.h"
#include "app/fourfold/GameSimulation.h"
#include "heroes/PlayersSpawner.h"
#include "heroes/StickBody.h"
#include "match/Constants.h"
#include "match/GameController.h"
#include "match/GameHintPanelController.h"
#include "match/GameServerSystem.h"
#include "match/OnlinePlayer.h"
#include "match/OnlinePlayerIdentificator.h"
#include "platform/engine/App.h"
#include "platform/input/ScriptedInput.h"
#include "platform/net/client/NetworkClient.h"
#include "platform/net/client/NetworkIdentity.h"
#include "platform/net/client/NetworkRoom.h"
#include "platform/net/service/Room.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRect.h"
#include "scenery/SceneMover.h"
#include "scenery/SyncWithScenePosition.h"
#include "tests/support/TestRoster.h"

namespace {

constexpr float PilotFrame = 1.0f / 30.0f;
// The network between several humans' clients.
constexpr float NetworkDelay = 0.06f;
constexpr float NetworkJitter = 0.04f;

// Taps the screen every fourth frame (7.5 taps a second).
void TapAutopilot(App& app, int, ScriptedInput& input) {
    if (app.GetTimeState().FrameCount % 4 == 0) {
        StickBody::TapScreen(app.GetScene(), input);
    }
}

// Holds right and presses jump every fourth frame.
void JumpAutopilot(App& app, int, ScriptedInput& input) {
    input.SetAxis("Horizontal", 1.0f);
    if (app.GetTimeState().FrameCount % 4 == 0) {
        input.TapButton("JumpButton");
    }
}

// Leaves the stick and the screen alone: the bots must end the round by themselves.
void IdleAutopilot(App&, int, ScriptedInput&) {}

// Pushes against the left wall and jumps whenever it can: heroes pile up there and climb on each
// other's heads.
void ClimbAutopilot(App& app, int, ScriptedInput& input) {
    input.SetAxis("Horizontal", -1.0f);
    if (app.GetTimeState().FrameCount % 4 == 0) {
        input.TapButton("JumpButton");
    }
}

// Runs right and hops as JumpAutopilot does, and every shell misses (the master's copies are
// made harmless as they appear): only the scroll can catch these runners.
void RunnerTheShellsMissAutopilot(App& app, int seat, ScriptedInput& input) {
    JumpAutopilot(app, seat, input);
    for (GameObject* shell : app.GetScene().FindGameObjectsWithTag("Bomb")) {
        if (shell->Name().rfind("TankShell", 0) == 0) {
            shell->SetTag("Untagged");
        }
    }
}

struct ScenePlay {
    const char* Scene;
    const char* Style;
    // How the humans play; empty: the game's own autopilot.
    std::function<void(App&, int seat, ScriptedInput&)> Autopilot;
    // Whose hero is left in play: a race leaves the slowest hero, a run the last survivor;
    // the autopilots outplay the bots where the scene lets skill decide.
    enum class Left { Human, Bot, Either } Survivor;
};

void PrintTo(const ScenePlay& play, std::ostream* out) {
    *out << play.Scene << " " << play.Style;
}

// Humans on their own clients (seats 1.., the first is the master) and bots in the other
// seats of a room, playing one mini-game loaded for the whole room. Several humans play over a
// network with delay, jitter and loss of unreliable packets.
class ScenesTest : public ::testing::TestWithParam<std::tuple<ScenePlay, int>> {
protected:
    void SetUp() override {
        const int humans = std::get<1>(GetParam());
        for (int seat = 1; seat <= humans; ++seat) {
            _humans.push_back(&_game.AddClient("human" + std::to_string(seat)));
            _pilots.push_back(std::make_unique<Autopilot>(*_humans.back()));
        }
        ASSERT_TRUE(_game.GatherInRoom(_humans, "1234"));
        AssignTestSeats(_humans);
        App::Scope scope(Master());
        GameController::ResetAllPlayersValuesPerWholeGame();
        Client(Master()).CurrentRoom()->SetCustomProperties(
            {{Constants::PlayersList, TestRoster(humans, [](int seat, bool isBot) {
                  return (isBot ? "bot " : "human ") + std::to_string(seat);
              })}});
        _game.Sim().Run(0.2f);
        Client(Master()).LoadLevel(Play().Scene);
        _game.Sim().Run(0.3f);
    }

    static NetworkClient& Client(App& app) { return *app.Find<NetworkClient>(); }
    static GameController* Controller(App& app) {
        return app.GetScene().FindObjectOfType<GameController>();
    }
    static const ScenePlay& Play() { return std::get<0>(GetParam()); }
    App& Master() { return *_humans.front(); }
    bool RunUntil(const std::function<bool()>& condition, float seconds) {
        return _game.Sim().RunUntil(condition, seconds);
    }
    // Whether `test` holds on every human's client.
    bool Everywhere(const std::function<bool(App&)>& test) {
        for (App* app : _humans) {
            if (!test(*app)) {
                return false;
            }
        }
        return true;
    }

    // Every human presses its hint panel's button; returns once every client's round controller
    // plays (a fatal failure where a panel is missing or the round does not start).
    void PressEveryHintAndPlay() {
        for (App* app : _humans) {
            auto* hint = app->GetScene().FindObjectOfType<GameHintPanelController>();
            ASSERT_NE(hint, nullptr) << app->Name();
            auto* button = hint->GetGameObject().GetComponentInChildren<Button>();
            ASSERT_NE(button, nullptr) << app->Name();
            App::Scope scope(*app);
            button->Press();
        }
        ASSERT_TRUE(RunUntil(
            [&] { return Everywhere([](App& app) { return Controller(app)->IsGameActive(); }); },
            5));
    }

    GameSimulation _game{Options()};
    std::vector<App*> _humans;
    std::vector<std::unique_ptr<Autopilot>> _pilots;

private:
    static GameSimulation::Options Options() {
        GameSimulation::Options options;
        options.FrameTime = PilotFrame;
        if (std::get<1>(GetParam()) > 1) {
            options.Network.Delay = NetworkDelay;
            options.Network.Jitter = NetworkJitter;
            options.Network.Loss = 0.1f;
        }
        return options;
    }
};

TEST_P(ScenesTest, BotsAndAutopilotsPlayTheRoundToItsEndOnEveryClient) {
    for (App* app : _humans) {
        ASSERT_EQ(app->GetScene().Name(), Play().Scene);
        ASSERT_NE(Controller(*app), nullptr);
    }
    ASSERT_NO_FATAL_FAILURE(PressEveryHintAndPlay());
    for (int seat = 1; seat <= Constants::MaxPlayersCount; ++seat) {
        EXPECT_TRUE(Everywhere([seat](App& app) {
            return Autopilot::HeroOfSeat(app.GetScene(), seat);
        })) << "seat "
            << seat;
    }

    const bool ended = RunUntil(
        [&] {
            for (size_t i = 0; i < _humans.size(); ++i) {
                if (Play().Autopilot) {
                    Play().Autopilot(*_humans[i], int(i) + 1, GameSimulation::InputOf(*_humans[i]));
                } else {
                    _pilots[i]->Tick(PilotFrame);
                }
            }
            return Everywhere([](App& app) { return !Controller(app)->IsGameActive(); });
        },
        60);
    ASSERT_TRUE(ended) << "the round did not end within 60 s";
    if (auto* scroll = Master().GetScene().FindObjectOfType<SceneMover>()) {
        // Every client scrolls in step with the master, within the age of its last report: the
        // network's delay and jitter and a few frames at the scroll's speed, 2 units at least.
        const float masterX = scroll->GetTransform().Position().x;
        const float reportAge = NetworkDelay + NetworkJitter + 3 * PilotFrame;
        const float near = std::max(2.0f, scroll->GetSpeed() * reportAge);
        EXPECT_TRUE(Everywhere([masterX, near](App& app) {
            const float x =
                app.GetScene().FindObjectOfType<SceneMover>()->GetTransform().Position().x;
            return std::abs(x - masterX) < near;
        }));
    }
    EXPECT_EQ(Controller(Master())->CharactersDisabledCount(), 3);
    // The last eliminations reach every client; the game's own autopilots play on meanwhile, as
    // players do until the results show.
    RunUntil(
        [&] {
            for (size_t i = 0; i < _humans.size() && !Play().Autopilot; ++i) {
                _pilots[i]->Tick(PilotFrame);
            }
            return false;
        },
        0.5f);
    const int humans = std::get<1>(GetParam());
    EXPECT_TRUE(Everywhere([&](App& app) {
        std::vector<GameObject*> left = app.GetScene().FindGameObjectsWithTag("Player");
        if (left.size() != 1) {
            return false;
        }
        const int seat = left.front()->GetComponent<OnlinePlayerIdentificator>()->ID();
        using Left = ScenePlay::Left;
        return Play().Survivor == Left::Either ||
               (seat <= humans) == (Play().Survivor == Left::Human);
    }));
}

using Left = ScenePlay::Left;
const ScenePlay ClickRace{"GameScene_ClickRaceShort", "Tapping", TapAutopilot, Left::Bot};
const ScenePlay ClickRaceIdle{"GameScene_ClickRaceShort", "Idle", IdleAutopilot, Left::Human};
// The autopilot runs as a bot does: either may be caught last.
const ScenePlay GhostRun{"GameScene_GhostRun", "Autopilot", nullptr, Left::Either};
const ScenePlay GhostRunIdle{"GameScene_GhostRun", "Idle", IdleAutopilot, Left::Bot};
// Arrows fly at random: dodging keeps a hero in a while, but anyone may be hit.
const ScenePlay Arrows{"GameScene_Arrows", "Autopilot", nullptr, Left::Either};
const ScenePlay RunAndJump{"GameScene_RunAndJump", "Jumping", JumpAutopilot, Left::Human};
const ScenePlay RunAndJumpIdle{"GameScene_RunAndJump", "Idle", IdleAutopilot, Left::Bot};
// The bots hop up the staircase about as fast as the autopilot climbs it: either may climb last.
const ScenePlay JumpUp{"GameScene_JumpUp", "Autopilot", nullptr, Left::Either};
const ScenePlay LabirintRunIdle{"GameScene_LabirintRun", "Idle", IdleAutopilot, Left::Human};
const ScenePlay JumpRightSideIdle{"GameScene_JumpRightSide", "Idle", IdleAutopilot, Left::Human};
const ScenePlay InverseRun{"GameScene_InverseRun", "Autopilot", nullptr, Left::Either};
// Bombs land near the last ones, ever faster: fleeing them keeps a hero in a while, but a hero
// cornered by a cluster may be caught while a bot elsewhere is not.
const ScenePlay AvoidBombs{"GameScene_AvoidBombs", "Autopilot", nullptr, Left::Either};
// Lightning strikes at random points: fleeing the warnings keeps a hero in a while, but a hero
// hemmed in by warnings on every side may be struck.
const ScenePlay AvoidLightning{"GameScene_AvoidLightning", "Autopilot", nullptr, Left::Either};
const ScenePlay RunAwayFromTank{"GameScene_RunAwayFromTank", "Autopilot", nullptr, Left::Either};
const ScenePlay IceRun{"GameScene_IceRun", "Autopilot", nullptr, Left::Either};
// The autopilot flaps about as well as the bots: either may fly longest.
const ScenePlay Airplanes{"GameScene_Airplanes", "Flapping", nullptr, Left::Either};
// The autopilot outruns the bots, but a pit taken too late leaves a bot the winner.
const ScenePlay FireRun{"GameScene_FireRun", "Autopilot", nullptr, Left::Either};
// Whatever heroes do, the round ends within its bound: heroes that never move are hit, heroes that
// climb out of the pit fall out of the play area, and runners that no shell hits are outrun.
const ScenePlay FallingBlocksIdle{"GameScene_FallingBlocks", "Idle", IdleAutopilot, Left::Either};
const ScenePlay FallingBlocksClimbing{"GameScene_FallingBlocks", "Climbing", ClimbAutopilot,
                                      Left::Either};
const ScenePlay RunAwayFromTankIdle{"GameScene_RunAwayFromTank", "Idle", IdleAutopilot,
                                    Left::Either};
const ScenePlay RunAwayFromTankShellsMiss{"GameScene_RunAwayFromTank", "ShellsMiss",
                                          RunnerTheShellsMissAutopilot, Left::Either};

INSTANTIATE_TEST_SUITE_P(
    MiniGames, ScenesTest,
    ::testing::Values(std::tuple(ClickRace, 1), std::tuple(ClickRace, 2),
                      std::tuple(ClickRaceIdle, 1), std::tuple(GhostRun, 1),
                      std::tuple(GhostRun, 2), std::tuple(GhostRunIdle, 1), std::tuple(Arrows, 1),
                      std::tuple(Arrows, 2), std::tuple(RunAndJump, 1), std::tuple(RunAndJump, 2),
                      std::tuple(RunAndJumpIdle, 1), std::tuple(InverseRun, 1),
                      std::tuple(InverseRun, 2), std::tuple(JumpUp, 1), std::tuple(JumpUp, 2),
                      std::tuple(LabirintRunIdle, 1), std::tuple(JumpRightSideIdle, 1),
                      std::tuple(AvoidBombs, 1), std::tuple(AvoidBombs, 2),
                      std::tuple(AvoidLightning, 1), std::tuple(AvoidLightning, 2),
                      std::tuple(RunAwayFromTank, 1), std::tuple(RunAwayFromTank, 2),
                      std::tuple(IceRun, 2), std::tuple(Airplanes, 1), std::tuple(Airplanes, 2),
                      std::tuple(FireRun, 1), std::tuple(FireRun, 2),
                      std::tuple(FallingBlocksIdle, 2), std::tuple(FallingBlocksClimbing, 2),
                      std::tuple(RunAwayFromTankIdle, 2), std::tuple(RunAwayFromTankShellsMiss, 2)),
    [](const auto& param) {
        const ScenePlay& play = std::get<0>(param.param);
        return std::string(play.Scene) + "_" + play.Style + "_" +
               std::to_string(std::get<1>(param.param)) + "Humans";
    });

// What the master removes of what it spawned (blasted bombs, swept rockets and blocks, taken
// stars) leaves the room as well, on every scene that spawns: the room's cache of objects holds
// nothing for long that the master no longer has, so it never fills up and refuses new objects
// while a long round goes on.
class SpawnedObjectsTest : public ScenesTest {
protected:
    // The view ids of the room's cached objects that the master no longer holds.
    std::vector<int> Stale() {
        std::vector<int> stale;
        const Room* room = _game.Host().Service().FindRoom("1234");
        if (room == nullptr) {
            return stale;
        }
        for (const auto& object : room->Objects()) {
            if (Client(Master()).FindIdentity(object.ViewIds.front()) == nullptr) {
                stale.push_back(object.ViewIds.front());
            }
        }
        return stale;
    }
};

TEST_P(SpawnedObjectsTest, RoomForgetsWhatTheMasterRemoves) {
    ASSERT_NO_FATAL_FAILURE(PressEveryHintAndPlay());
    // A view id stale for longer than a message takes to reach the room is a leak.
    std::map<int, double> staleSince;
    std::set<int> leaked;
    RunUntil(
        [&] {
            for (auto& pilot : _pilots) {
                pilot->Tick(PilotFrame);
            }
            const double now = _game.Sim().Now();
            std::map<int, double> still;
            for (int viewId : Stale()) {
                still[viewId] = staleSince.contains(viewId) ? staleSince[viewId] : now;
                if (now - still[viewId] > 1.0) {
                    leaked.insert(viewId);
                }
            }
            staleSince = std::move(still);
            return !Controller(Master())->IsGameActive();
        },
        60);
    EXPECT_TRUE(leaked.empty()) << leaked.size() << " removed objects stayed in the room, "
                                << "first view id " << (leaked.empty() ? 0 : *leaked.begin());
}

INSTANTIATE_TEST_SUITE_P(
    MiniGames, SpawnedObjectsTest,
    ::testing::Values(
        std::tuple(AvoidBombs, 2),
        std::tuple(ScenePlay{"GameScene_Rockets", "Autopilot", nullptr, Left::Either}, 2),
        std::tuple(ScenePlay{"GameScene_FallingBlocks", "Autopilot", nullptr, Left::Either}, 2),
        std::tuple(ScenePlay{"GameScene_CollectStars", "Autopilot", nullptr, Left::Either}, 2),
        std::tuple(ScenePlay{"GameScene_CollectStarsJumping", "Autopilot", nullptr, Left::Either},
                   2),
        std::tuple(ScenePlay{"GameScene_CollectApples", "Autopilot", nullptr, Left::Either}, 2),
        std::tuple(FireRun, 2), std::tuple(Airplanes, 2),
        std::tuple(ScenePlay{"GameScene_RunAwayFromTank", "Autopilot", nullptr, Left::Either}, 2)),
    [](const auto& param) { return std::string(std::get<0>(param.param).Scene) + "_2Humans"; });

// Rounds on the 20-second clock (collecting, football): they end on every client, with the
// same scores everywhere, and somebody scores.
class TimedScenesTest : public ScenesTest {};

TEST_P(TimedScenesTest, RoundEndsOnTheClockWithTheSameScoresOnEveryClient) {
    ASSERT_NO_FATAL_FAILURE(PressEveryHintAndPlay());
    const bool ended = RunUntil(
        [&] {
            for (size_t i = 0; i < _humans.size(); ++i) {
                if (Play().Autopilot) {
                    Play().Autopilot(*_humans[i], int(i) + 1, GameSimulation::InputOf(*_humans[i]));
                } else {
                    _pilots[i]->Tick(PilotFrame);
                }
            }
            return Everywhere([](App& app) { return !Controller(app)->IsGameActive(); });
        },
        GameController::RoundTime + 2.0f);
    ASSERT_TRUE(ended) << "the round did not end on its clock";
    _game.Sim().Run(1.0f);  // the last score changes reach every client
    std::vector<int> master;
    {
        App::Scope scope(Master());
        for (int seat = 1; seat <= Constants::MaxPlayersCount; ++seat) {
            master.push_back(GameServerSystem::GetPlayerLocalScore(seat));
        }
    }
    EXPECT_GT(*std::max_element(master.begin(), master.end()), 0) << "nobody scored";
    EXPECT_TRUE(Everywhere([&](App& app) {
        App::Scope scope(app);
        for (int seat = 1; seat <= Constants::MaxPlayersCount; ++seat) {
            if (GameServerSystem::GetPlayerLocalScore(seat) != master[size_t(seat - 1)]) {
                return false;
            }
        }
        return true;
    }));
}

const ScenePlay CollectStars{"GameScene_CollectStars", "Autopilot", nullptr, Left::Either};
const ScenePlay Football{"GameScene_Football", "Autopilot", nullptr, Left::Either};

INSTANTIATE_TEST_SUITE_P(MiniGames, TimedScenesTest,
                         ::testing::Values(std::tuple(CollectStars, 1), std::tuple(CollectStars, 2),
                                           std::tuple(Football, 1), std::tuple(Football, 2)),
                         [](const auto& param) {
                             const ScenePlay& play = std::get<0>(param.param);
                             return std::string(play.Scene) + "_" + play.Style + "_" +
                                    std::to_string(std::get<1>(param.param)) + "Humans";
                         });

// Triggers are areas, not ground: every trigger of the shipped scenes and templates lies on the
// layer that ray casts ignore, so that no hero can jump from a pickup, a hazard, a finish line
// or another hero's hammer.
// What a spawning round did, as the master saw it: where its objects appeared (in the order
// they were made) and the order in which the heroes went out.
struct RoundTrace {
    std::vector<std::pair<float, float>> Spawns;
    std::vector<int> OutOrder;
};

// One human who never moves and three bots play `scene` on a client stepped `frame` seconds a
// frame; what spawns carries `spawnedTag`.
RoundTrace PlayIdleRound(const std::string& scene, const std::string& spawnedTag, float frame) {
    GameSimulation::Options options;
    options.FrameTime = frame;
    options.Seed = 3;
    GameSimulation game(options);
    App& human = game.AddClient("human1");
    EXPECT_TRUE(game.GatherInRoom({&human}, "4321"));
    App::Scope scope(human);
    OnlinePlayer::Register();
    NetworkClient& client = GameSimulation::ClientOf(human);
    client.LocalPlayer().SetCustomProperties({{Constants::OnlinePlayerID, int32_t{1}}});
    GameController::ResetAllPlayersValuesPerWholeGame();
    client.CurrentRoom()->SetCustomProperties(
        {{Constants::PlayersList, TestRoster(1, [](int seat, bool isBot) {
              return (isBot ? "bot " : "human ") + std::to_string(seat);
          })}});
    game.Sim().Run(0.2f);
    client.LoadLevel(scene);
    game.Sim().Run(0.3f);
    RoundTrace trace;
    auto* hint = human.GetScene().FindObjectOfType<GameHintPanelController>();
    if (hint == nullptr) {
        ADD_FAILURE() << "no hint panel in " << scene;
        return trace;
    }
    hint->GetGameObject().GetComponentInChildren<Button>()->Press();
    std::set<int> seen;
    std::set<int> out;
    game.Sim().RunUntil(
        [&] {
            for (GameObject* object : human.GetScene().FindGameObjectsWithTag(spawnedTag)) {
                auto* identity = object->GetComponent<NetworkIdentity>();
                if (identity != nullptr && seen.insert(identity->ViewId()).second) {
                    const Vector3 at = object->GetTransform().Position();
                    trace.Spawns.emplace_back(at.x, at.y);
                }
            }
            for (int seat = 1; seat <= Constants::MaxPlayersCount; ++seat) {
                if (Autopilot::HeroOfSeat(human.GetScene(), seat) == nullptr &&
                    out.insert(seat).second) {
                    trace.OutOrder.push_back(seat);
                }
            }
            auto* round = human.GetScene().FindObjectOfType<GameController>();
            return round != nullptr && round->CharactersDisabledCount() >= 3 &&
                   !round->IsGameActive();
        },
        90.0f);
    return trace;
}

struct FrameRateCase {
    const char* Scene;
    const char* SpawnedTag;
};

void PrintTo(const FrameRateCase& c, std::ostream* out) {
    *out << c.Scene;
}

class FrameRateTest : public ::testing::TestWithParam<FrameRateCase> {};

// The window steps 60 frames a second and the headless runner 30: for the same seed both play
// the same round, spawn for spawn and elimination for elimination, since spawners, callers and
// timers count simulated time, not frames.
TEST_P(FrameRateTest, WindowAndHeadlessRatesPlayTheSameRound) {
    const RoundTrace headless =
        PlayIdleRound(GetParam().Scene, GetParam().SpawnedTag, 1.0f / 30.0f);
    const RoundTrace window = PlayIdleRound(GetParam().Scene, GetParam().SpawnedTag, 1.0f / 60.0f);
    ASSERT_FALSE(headless.Spawns.empty());
    EXPECT_EQ(headless.OutOrder.size(), 3u);
    EXPECT_EQ(window.OutOrder, headless.OutOrder);
    ASSERT_EQ(window.Spawns.size(), headless.Spawns.size());
    for (size_t i = 0; i < headless.Spawns.size(); ++i) {
        EXPECT_NEAR(window.Spawns[i].first, headless.Spawns[i].first, 0.5f) << "spawn " << i;
        EXPECT_NEAR(window.Spawns[i].second, headless.Spawns[i].second, 0.5f) << "spawn " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, FrameRateTest,
                         ::testing::Values(FrameRateCase{"GameScene_AvoidBombs", "BotAvoidPoint"},
                                           FrameRateCase{"GameScene_Rockets", "Bomb"},
                                           FrameRateCase{"GameScene_FallingBlocks", "Bomb"}),
                         [](const auto& param) { return std::string(param.param.Scene); });

// A hero standing still on its seat at the start of play is not met, within the first second,
// by a hazard that travels with the scene (a killzone, a ghost wall): a player who starts late
// still has a moment to run.
TEST(SceneDataTest, NoSeatStartsWithinASecondOfAMovingHazard) {
    namespace fs = std::filesystem;
    GameSimulation game{GameSimulation::Options{}};
    App& app = game.AddClient("check");
    App::Scope scope(app);
    constexpr Vector2 HeroSize{0.8f, 1.0f};  // the hero's box, its feet at the seat
    for (const auto& entry : fs::directory_iterator(fs::path(FOURFOLD_ASSETS_DIR) / "scenes")) {
        const std::string name = entry.path().stem().string();
        ASSERT_TRUE(app.LoadSceneNow(name)) << name;
        auto* mover = app.GetScene().FindObjectOfType<SceneMover>();
        auto* spawner = app.GetScene().FindObjectOfType<PlayersSpawner>();
        if (mover == nullptr || spawner == nullptr) {
            continue;
        }
        // Where the scene has moved after the first second of play.
        const float travel = mover->GetSpeed() + mover->GetAcceleration() / 2.0f;
        const Vector3 heading = mover->GetDirection();
        const float length = heading.Magnitude();
        const Vector2 direction =
            length > 0.0f ? Vector2{heading.x / length, heading.y / length} : Vector2{};
        const auto seats = spawner->CalculatePlayerPositions({{1, 0}, {2, 0}, {3, 0}, {4, 0}});
        for (GameObject* hazard : app.GetScene().FindGameObjectsWithTag("Bomb")) {
            auto* follows = hazard->GetComponent<SyncWithScenePosition>();
            auto* collider = hazard->GetComponent<Collider2D>();
            if (follows == nullptr || collider == nullptr) {
                continue;
            }
            const Bounds2D start = collider->Bounds();
            const Vector2 shift{follows->SyncX ? direction.x * travel : 0.0f,
                                follows->SyncY ? direction.y * travel : 0.0f};
            // The area the hazard sweeps in that second.
            const Vector2 low{std::min(start.Min.x, start.Min.x + shift.x),
                              std::min(start.Min.y, start.Min.y + shift.y)};
            const Vector2 high{std::max(start.Max.x, start.Max.x + shift.x),
                               std::max(start.Max.y, start.Max.y + shift.y)};
            for (const auto& [seat, feet] : seats) {
                const bool meets = feet.x + HeroSize.x / 2 > low.x &&
                                   feet.x - HeroSize.x / 2 < high.x &&
                                   feet.y + HeroSize.y > low.y && feet.y < high.y;
                EXPECT_FALSE(meets)
                    << name << ": \"" << hazard->Name() << "\" reaches seat " << seat << " at ("
                    << feet.x << ", " << feet.y << ") within a second";
            }
        }
    }
}

TEST(SceneDataTest, EveryTriggerIsOffTheGroundRay) {
    namespace fs = std::filesystem;
    GameSimulation game{GameSimulation::Options{}};
    App& app = game.AddClient("check");
    App::Scope scope(app);
    const fs::path assets = FOURFOLD_ASSETS_DIR;
    auto check = [&app](const std::string& source) {
        for (const auto& object : app.GetScene().Objects()) {
            for (Collider2D* collider : object->GetComponents<Collider2D>()) {
                if (collider->IsTrigger()) {
                    EXPECT_EQ(object->Layer(), PhysicsSettings::IgnoreRaycastLayer)
                        << source << ": \"" << object->Name() << "\"";
                }
            }
        }
    };
    for (const auto& entry : fs::directory_iterator(assets / "scenes")) {
        const std::string name = entry.path().stem().string();
        ASSERT_TRUE(app.LoadSceneNow(name)) << name;
        check("scene " + name);
    }
    for (const auto& entry : fs::directory_iterator(assets / "templates")) {
        const std::string name = entry.path().stem().string();
        ASSERT_TRUE(app.LoadSceneNow("MainMenuScene"));
        app.Instantiate(name, Vector3{});
        check("template " + name);
    }
}

// The round results' game number ("Game 1 / 10") stands clear of the panel's title bar, its
// table and its button, in the round interface that every mini-game shows.
TEST(SceneDataTest, RoundResultsGameNumberStandsClearOfTheRestOfThePanel) {
    GameSimulation game{GameSimulation::Options{}};
    App& app = game.AddClient("check");
    App::Scope scope(app);
    ASSERT_TRUE(app.LoadSceneNow("GameScene_ClickRaceShort"));
    const auto box = [&app](const char* path) {
        GameObject* object = app.GetScene().Find(path);
        const UiRect* rect = object != nullptr ? object->GetComponent<UiRect>() : nullptr;
        EXPECT_NE(rect, nullptr) << path;
        return rect != nullptr ? rect->ScreenBox() : UiBox{};
    };
    const auto overlap = [](const UiBox& a, const UiBox& b) {
        return a.Min.x < b.Min.x + b.Size.x && b.Min.x < a.Min.x + a.Size.x &&
               a.Min.y < b.Min.y + b.Size.y && b.Min.y < a.Min.y + a.Size.y;
    };
    const UiBox number = box("Canvas/Results/GameNumber");
    for (const char* other :
         {"Canvas/Results/Title", "Canvas/Results/Leaderboard", "Canvas/Results/NextButton"}) {
        EXPECT_FALSE(overlap(number, box(other))) << other;
    }
}

}  // namespace
