#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "app/fourfold/GameSimulation.h"
#include "heroes/CharacterMoveController.h"
#include "heroes/GateController.h"
#include "heroes/PlayersSpawner.h"
#include "heroes/RacingCheckLineController.h"
#include "heroes/RacingFinishLineController.h"
#include "heroes/RacingPlayerTracker.h"
#include "heroes/RemoveObstaclesOnCollide.h"
#include "heroes/TankController.h"
#include "heroes/Teleport.h"
#include "heroes/TimerBomb.h"
#include "lobby/SessionController.h"
#include "lobby/SoundController.h"
#include "match/Constants.h"
#include "match/GameController.h"
#include "match/GameServerSystem.h"
#include "match/OnlinePlayer.h"
#include "match/OnlinePlayerIdentificator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/engine/App.h"
#include "platform/net/client/NetworkClient.h"
#include "platform/net/client/NetworkIdentity.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "tests/support/FieldSetter.h"
#include "tests/support/TestRoster.h"

namespace {

constexpr float PhysicsStep = 0.02f;

// A master client and one other client in a room with the four-seat roster (seats 1 and 2
// human), each with a SessionController and a PlayersSpawner. Heroes come from the "Hero"
// template; scene objects made by `Make` exist on both clients under one view id.
class HazardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        _master = &_game.AddClient("master");
        _other = &_game.AddClient("other");
        ASSERT_TRUE(_game.GatherInRoom({_master, _other}, "3333"));
        for (App* app : {_master, _other}) {
            App::Scope scope(*app);
            OnlinePlayer::Register();
        }
        Hashtable room;
        room.Set(Constants::PlayersList,
                 TestRoster(2, [](int seat, bool) { return "p" + std::to_string(seat); }));
        for (int seat = 1; seat <= Constants::MaxPlayersCount; ++seat) {
            room.Set("local-score-" + std::to_string(seat), Value(int32_t{0}));
        }
        Client(*_master).CurrentRoom()->SetCustomProperties(room);
        for (App* app : {_master, _other}) {
            App::Scope scope(*app);
            app->GetScene().CreateObject("SessionController").AddComponent<SessionController>();
        }
        Make<PlayersSpawner>("PlayersSpawner", 2);
        ASSERT_TRUE(Run([&] {
            App::Scope scope(*_other);
            return GameServerSystem::GetPlayersList() != nullptr;
        }));
    }

    static GameSimulation::Options Options() {
        GameSimulation::Options options;
        options.FrameTime = PhysicsStep;
        return options;
    }
    static NetworkClient& Client(App& app) { return *app.Find<NetworkClient>(); }

    bool Run(const std::function<bool()>& condition) {
        return _game.Sim().RunUntil(condition, 3.0f);
    }
    void Settle() { _game.Sim().Run(0.3f); }

    // Component T on a new object on both clients, set from `fields`; a trigger box of `size`
    // when it is not zero, at `position`; returns the master's.
    template <class T>
    T& Make(const std::string& name, int viewId, const nlohmann::json& fields = {},
            Vector2 position = {}, Vector2 size = {}, const std::string& tag = "Untagged") {
        T* masterCopy = nullptr;
        for (App* app : {_other, _master}) {
            App::Scope scope(*app);
            Scene& scene = app->GetScene();
            scene.BeginBatch();
            GameObject& object = scene.CreateObject(name);
            object.SetTag(tag);
            object.GetTransform().SetPosition({position.x, position.y, 0.0f});
            if (viewId != 0) {
                object.AddComponent<NetworkIdentity>().SetSceneViewId(viewId);
            }
            if (size.x > 0.0f) {
                auto& box = object.AddComponent<BoxCollider2D>();
                box.SetSize(size);
                box.SetIsTrigger(true);
            }
            T& component = object.AddComponent<T>();
            if (!fields.is_null()) {
                SetFields(component, fields);
            }
            scene.EndBatch();
            masterCopy = &component;
        }
        return *masterCopy;
    }

    // A plain box on both clients (a trigger unless `solid`), tagged `tag`.
    void Thing(const std::string& name, Vector2 position, Vector2 size, bool solid = false,
               const std::string& tag = "Untagged") {
        for (App* app : {_other, _master}) {
            App::Scope scope(*app);
            Scene& scene = app->GetScene();
            scene.BeginBatch();
            GameObject& object = scene.CreateObject(name);
            object.SetTag(tag);
            object.GetTransform().SetPosition({position.x, position.y, 0.0f});
            auto& box = object.AddComponent<BoxCollider2D>();
            box.SetSize(size);
            box.SetIsTrigger(!solid);
            scene.EndBatch();
        }
    }

    // A hero of `seat` owned by `owner`, its feet at `feet`; returns its view id once both
    // clients hold it.
    int SpawnHero(App& owner, int seat, Vector2 feet) {
        int viewId = 0;
        {
            App::Scope scope(owner);
            GameObject* hero = Client(owner).Instantiate("Hero", {feet.x, feet.y, 0}, {});
            EXPECT_NE(hero, nullptr);
            viewId = hero->GetComponent<NetworkIdentity>()->ViewId();
            hero->GetComponent<OnlinePlayerIdentificator>()->SetID(seat);
        }
        EXPECT_TRUE(Run([&] { return Hero(*_master, viewId) && Hero(*_other, viewId); }));
        return viewId;
    }
    static GameObject* Hero(App& app, int viewId) {
        for (auto* identity : app.GetScene().FindObjectsOfType<NetworkIdentity>()) {
            if (identity->ViewId() == viewId) {
                return &identity->GetGameObject();
            }
        }
        return nullptr;
    }
    static bool InPlay(App& app, int viewId) {
        GameObject* hero = Hero(app, viewId);
        return hero != nullptr && hero->GetComponent<CharacterMoveController>()->IsEnabled();
    }
    static Collider2D& ColliderOf(App& app, int viewId) {
        return *Hero(app, viewId)->GetComponent<BoxCollider2D>();
    }
    static int LocalScore(int seat) { return GameServerSystem::GetPlayerLocalScore(seat); }

    GameSimulation _game{Options()};
    App* _master = nullptr;
    App* _other = nullptr;
};

struct RaceCase {
    const char* Name;
    int LapsCount;
    int CheckIndex;
    std::string Crossings;  // check line numbers and 'F' for the finish, in order
    int Index;              // the tracker's Index afterwards
    int Laps;
    bool Eliminated;
};

void PrintTo(const RaceCase& c, std::ostream* out) {
    *out << c.Name;
}

class RaceTest : public HazardsTest, public ::testing::WithParamInterface<RaceCase> {};

// Lines count only in order, a lap only after the last check line, and the hero is eliminated
// after its last lap; all on the master client.
TEST_P(RaceTest, LinesInOrderMakeLapsAndTheLastLapFinishes) {
    const RaceCase& c = GetParam();
    std::vector<RacingCheckLineController*> lines;
    for (int i = 1; i <= 3; ++i) {
        lines.push_back(&Make<RacingCheckLineController>("Line" + std::to_string(i), 0,
                                                         {{"_index", i}}, {}, {1, 10}));
    }
    auto& finish = Make<RacingFinishLineController>(
        "Finish", 0, {{"LapsCount", c.LapsCount}, {"CheckIndex", c.CheckIndex}}, {}, {1, 10});
    const int hero = SpawnHero(*_other, 2, {20, 0});
    {
        App::Scope scope(*_master);
        for (char crossing : c.Crossings) {
            Collider2D& collider = ColliderOf(*_master, hero);
            if (crossing == 'F') {
                finish.OnTriggerEnter2D(collider);
            } else {
                lines[static_cast<size_t>(crossing - '1')]->OnTriggerEnter2D(collider);
            }
        }
    }
    Settle();
    auto* tracker = Hero(*_master, hero)->GetComponent<RacingPlayerTracker>();
    ASSERT_NE(tracker, nullptr);
    EXPECT_EQ(tracker->Index, c.Index);
    EXPECT_EQ(tracker->Laps, c.Laps);
    EXPECT_EQ(!InPlay(*_master, hero), c.Eliminated);
    EXPECT_EQ(!InPlay(*_other, hero), c.Eliminated);
}

INSTANTIATE_TEST_SUITE_P(
    Laps, RaceTest,
    ::testing::Values(RaceCase{"OneLapInOrder", 1, 2, "12F", 0, 1, true},
                      RaceCase{"LineTwoThenOneDoesNothing", 1, 2, "21F", 1, 0, false},
                      RaceCase{"FinishBeforeTheLastLine", 1, 2, "1F", 1, 0, false},
                      RaceCase{"RepeatedLineIsIgnored", 1, 2, "112F", 0, 1, true},
                      RaceCase{"TwoOfThreeLaps", 3, 2, "12F12F", 0, 2, false},
                      RaceCase{"ThirdLapEliminates", 3, 2, "12F12F12F", 0, 3, true},
                      RaceCase{"IndexFallsToZeroEachLap", 3, 2, "12F1", 1, 1, false},
                      RaceCase{"ThreeLinesBeforeTheFinish", 2, 3, "123F12F123F", 0, 2, true}),
    [](const auto& param) { return std::string(param.param.Name); });

// A race that takes no more finishers (decided, or not started) leaves a hero crossing the
// finish line in play, its laps uncounted.
TEST_F(HazardsTest, FinishLineOfARoundNotInPlayPutsNoOneOut) {
    Make<GameController>("Round", 0, {{"_gameMode", 3}});
    auto& finish = Make<RacingFinishLineController>(
        "Finish", 0, {{"LapsCount", 1}, {"CheckIndex", 0}}, {}, {1, 10});
    const int hero = SpawnHero(*_other, 2, {20, 0});
    auto& tracker = Hero(*_master, hero)->AddComponent<RacingPlayerTracker>();
    {
        App::Scope scope(*_master);
        finish.OnTriggerEnter2D(ColliderOf(*_master, hero));
    }
    Settle();
    EXPECT_EQ(tracker.Laps, 0);
    EXPECT_TRUE(InPlay(*_master, hero));
    EXPECT_TRUE(InPlay(*_other, hero));
}

TEST_F(HazardsTest, CourseLinesIgnoreContactsOnOtherClients) {
    auto& line = Make<RacingCheckLineController>("Line1", 0, {{"_index", 1}}, {}, {1, 10});
    const int hero = SpawnHero(*_other, 2, {20, 0});
    {
        App::Scope scope(*_other);
        _other->GetScene()
            .Find("Line1")
            ->GetComponent<RacingCheckLineController>()
            ->OnTriggerEnter2D(ColliderOf(*_other, hero));
    }
    EXPECT_EQ(Hero(*_other, hero)->GetComponent<RacingPlayerTracker>(), nullptr);
    EXPECT_EQ(Hero(*_master, hero)->GetComponent<RacingPlayerTracker>(), nullptr);
    (void)line;
}

struct BombCase {
    const char* Name;
    float Timer;
    int HeroesTouching;
    bool Ground;
    bool HeroesAsTriggers;  // the touching heroes' colliders made triggers
    bool Eliminates;
    int Clutter = 0;  // small trigger pickups that lie in the blast as well
};

void PrintTo(const BombCase& c, std::ostream* out) {
    *out << c.Name;
}

class TimerBombTest : public HazardsTest, public ::testing::WithParamInterface<BombCase> {};

// On the master, after Timer seconds: when something solid touches the bomb, every touching
// hero is eliminated; the bomb is removed from every client in any case. A hero away from the
// bomb is never touched.
TEST_P(TimerBombTest, BlastEliminatesTouchingHeroesWhenSomethingSolidTouches) {
    const BombCase& c = GetParam();
    std::vector<int> touching;
    for (int i = 0; i < c.HeroesTouching; ++i) {
        touching.push_back(SpawnHero(i == 0 ? *_other : *_master, i + 1,
                                     {-0.45f + 0.9f * static_cast<float>(i), -0.4f}));
    }
    const int away = SpawnHero(*_master, 4, {10, 0});
    for (int hero : touching) {
        for (App* app : {_master, _other}) {
            ColliderOf(*app, hero).SetIsTrigger(c.HeroesAsTriggers);
        }
    }
    if (c.Ground) {
        Thing("Ground", {0, -1.0f}, {6, 0.6f}, true);
    }
    // A trigger pickup under the bomb: a trigger never makes the blast count.
    Thing("Pickup", {0.2f, 0.2f}, {0.5f, 0.5f});
    for (int i = 0; i < c.Clutter; ++i) {
        Thing("Clutter" + std::to_string(i), {-0.6f + 0.2f * static_cast<float>(i), 0.6f},
              {0.1f, 0.1f});
    }
    Make<TimerBomb>("Bomb", 40, {{"Timer", c.Timer}}, {}, {1.6f, 1.6f});

    // A frame short of the timer nothing has happened; one frame later it has.
    if (c.Timer > 0.0f) {
        _game.Sim().Run(c.Timer - PhysicsStep);
        EXPECT_NE(_master->GetScene().Find("Bomb"), nullptr);
        for (int hero : touching) {
            EXPECT_TRUE(InPlay(*_master, hero));
        }
    }
    // Timer 0: the blast comes in the bomb's first frame, with its first due timed calls.
    for (int frame = 0; frame < (c.Timer > 0.0f ? 3 : 1); ++frame) {
        _game.Sim().Step();
    }
    EXPECT_EQ(_master->GetScene().Find("Bomb"), nullptr) << "gone on the master at its time";
    Settle();
    EXPECT_EQ(_other->GetScene().Find("Bomb"), nullptr);
    for (App* app : {_master, _other}) {
        for (int hero : touching) {
            EXPECT_EQ(!InPlay(*app, hero), c.Eliminates) << app->Name() << " hero " << hero;
        }
        EXPECT_TRUE(InPlay(*app, away));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Blast, TimerBombTest,
    ::testing::Values(BombCase{"TimerZeroGoesOffAtOnce", 0.0f, 1, false, false, true},
                      BombCase{"TwoHeroesAndTheGround", 1.0f, 2, true, false, true},
                      BombCase{"OnlyTriggersTouch", 1.0f, 2, false, true, false},
                      BombCase{"TriggerHeroesWithTheGround", 1.0f, 2, true, true, true},
                      BombCase{"NothingTouches", 0.5f, 0, false, false, false},
                      BombCase{"HeroesAmidMuchElse", 1.0f, 2, true, false, true, 8}),
    [](const auto& param) { return std::string(param.param.Name); });

// Once a last-standing round has its third hero out it is decided: a blast that also covers the
// survivor leaves it in play, rather than putting out a hero that the round no longer counts.
TEST_F(HazardsTest, DecidedRoundSparesTheRestOfABlast) {
    auto& round = Make<GameController>("Round", 0, {{"_gameMode", 2}});
    for (App* app : {_master, _other}) {
        App::Scope scope(*app);
        app->GetScene().FindObjectOfType<GameController>()->StartCountDown();
    }
    ASSERT_TRUE(_game.Sim().RunUntil([&] { return round.IsGameActive(); }, 4.0f));
    const int first = SpawnHero(*_master, 1, {-8, 0});
    const int second = SpawnHero(*_master, 2, {8, 0});
    const int third = SpawnHero(*_master, 3, {-0.45f, -0.4f});
    const int fourth = SpawnHero(*_master, 4, {0.45f, -0.4f});
    Thing("Ground", {0, -1.0f}, {6, 0.6f}, true);
    for (int out : {first, second}) {
        App::Scope scope(*_master);
        Hero(*_master, out)
            ->GetComponent<NetworkIdentity>()
            ->RPC("DestroyCharacter", RpcTarget::All);
    }
    Make<TimerBomb>("Bomb", 40, {{"Timer", 0.1f}}, {}, {1.6f, 1.6f});
    _game.Sim().Run(0.5f);
    EXPECT_EQ(round.CharactersDisabledCount(), 3);
    for (App* app : {_master, _other}) {
        EXPECT_NE(InPlay(*app, third), InPlay(*app, fourth)) << app->Name() << ": one survivor";
    }
}

// A ball in the goal of team 1 gives 1 to each seat of team 2 (bots included) and none to team
// 1, once, and is removed from every client; the other client's contact decides nothing.
TEST_F(HazardsTest, BallInAGoalScoresForEverySeatOfTheOtherTeam) {
    {
        App::Scope scope(*_master);
        for (int seat = 1; seat <= 4; ++seat) {
            GameServerSystem::SetTeam(seat, seat <= 2 ? 1 : 2);
        }
    }
    auto& gate = Make<GateController>("Gate1", 0, {{"_teamNumber", 1}}, {}, {1, 3});
    int ballId = 0;
    {
        App::Scope scope(*_master);
        ballId = Client(*_master)
                     .Instantiate("FootballBall", {30, 0, 0}, {})
                     ->GetComponent<NetworkIdentity>()
                     ->ViewId();
    }
    ASSERT_TRUE(Run([&] { return Hero(*_other, ballId) != nullptr; }));
    {
        App::Scope scope(*_other);
        _other->GetScene().Find("Gate1")->GetComponent<GateController>()->OnTriggerEnter2D(
            *Hero(*_other, ballId)->GetComponent<Collider2D>());
    }
    Settle();
    ASSERT_NE(Hero(*_other, ballId), nullptr);
    Collider2D* ball = Hero(*_master, ballId)->GetComponent<Collider2D>();
    {
        App::Scope scope(*_master);
        gate.OnTriggerEnter2D(*ball);
        gate.OnTriggerEnter2D(*ball);  // a second contact in the same step
    }
    Settle();
    for (App* app : {_master, _other}) {
        App::Scope scope(*app);
        EXPECT_EQ(Hero(*app, ballId), nullptr) << app->Name();
        EXPECT_EQ(LocalScore(1), 0);
        EXPECT_EQ(LocalScore(2), 0);
        EXPECT_EQ(LocalScore(3), 1);
        EXPECT_EQ(LocalScore(4), 1);
    }

    // A round that is not in play (here: not started) takes no goal.
    Make<GameController>("Round", 0);
    {
        App::Scope scope(*_master);
        GameObject* late = Client(*_master).Instantiate("FootballBall", {30, 0, 0}, {});
        gate.OnTriggerEnter2D(*late->GetComponent<Collider2D>());
        EXPECT_EQ(LocalScore(3), 1);
        EXPECT_TRUE(late->CompareTag("GateBonus"));
    }
}

struct GoalSoundCase {
    const char* Name;
    int Gate;          // the team whose goal the ball enters
    int MasterSounds;  // the master holds seat 1 (team 1)
    int OtherSounds;   // the other client holds seat 2 (team 2)
};

void PrintTo(const GoalSoundCase& c, std::ostream* out) {
    *out << c.Name;
}

class GoalSoundTest : public HazardsTest, public ::testing::WithParamInterface<GoalSoundCase> {
protected:
    static int ScoreSounds(App& app) {
        const auto& plays =
            dynamic_cast<SilentAudioBackend&>(AudioSystem::Of(app).Backend()).Plays();
        return static_cast<int>(std::count_if(plays.begin(), plays.end(), [](const auto& played) {
            return played.Voice.Clip == "score";
        }));
    }
};

// A goal plays the score sound on every client whose player's team scored with it, decided by
// the master's contact alone: the other client's copy of the ball never reaches the goal here.
TEST_P(GoalSoundTest, ScoringTeamHearsTheGoalOnEveryClient) {
    const GoalSoundCase& c = GetParam();
    AssignTestSeats({_master, _other});
    for (App* app : {_master, _other}) {
        App::Scope scope(*app);
        GameObject& sound = app->GetScene().CreateObject("SoundController");
        sound.AddComponent<AudioSource>();
        SetFields(sound.AddComponent<SoundController>(), {{"_score", {{"Name", "score"}}}});
    }
    {
        App::Scope scope(*_master);
        for (int s = 1; s <= 4; ++s) {
            GameServerSystem::SetTeam(s, s % 2 == 1 ? 1 : 2);
        }
    }
    auto& gate = Make<GateController>("Gate", 50, {{"_teamNumber", c.Gate}}, {}, {1, 3});
    Settle();
    GameObject* ball = nullptr;
    {
        App::Scope scope(*_master);
        ball = Client(*_master).Instantiate("FootballBall", {30, 0, 0}, {});
        gate.OnTriggerEnter2D(*ball->GetComponent<Collider2D>());
    }
    Settle();
    EXPECT_EQ(ScoreSounds(*_master), c.MasterSounds);
    EXPECT_EQ(ScoreSounds(*_other), c.OtherSounds);
}

INSTANTIATE_TEST_SUITE_P(Goals, GoalSoundTest,
                         ::testing::Values(GoalSoundCase{"IntoTeam1sGoal", 1, 0, 1},
                                           GoalSoundCase{"IntoTeam2sGoal", 2, 1, 0}),
                         [](const auto& param) { return std::string(param.param.Name); });

// Only the hero's owner moves it: a hero another client owns is left alone here; the owner
// puts its own hero (and the master its bots) at the local hero's spawn position, stopped.
TEST_F(HazardsTest, TeleportMovesOnlyHeroesThisClientOwns) {
    auto& teleport = Make<Teleport>("Teleport", 0, {}, {}, {1, 1});
    const int human = SpawnHero(*_other, 2, {6, 3});
    const int bot = SpawnHero(*_master, 3, {-6, 3});
    Settle();
    {
        App::Scope scope(*_master);
        Hero(*_master, human)->GetComponent<Rigidbody2D>()->SetVelocity({1, 1});
        teleport.OnTriggerEnter2D(ColliderOf(*_master, human));
        teleport.OnTriggerEnter2D(ColliderOf(*_master, bot));
    }
    EXPECT_NEAR(Hero(*_master, human)->GetTransform().Position().x, 6.0f, 0.1f)
        << "the master does not move a hero another client owns";
    const Vector3 home =
        _master->GetScene().FindObjectOfType<PlayersSpawner>()->GetLocalHeroSavedPosition();
    EXPECT_NEAR(Hero(*_master, bot)->GetTransform().Position().x, home.x, 1e-3f);
    EXPECT_NEAR(Hero(*_master, bot)->GetTransform().Position().y, home.y, 1e-3f);
    {
        App::Scope scope(*_other);
        auto& body = *Hero(*_other, human)->GetComponent<Rigidbody2D>();
        body.SetVelocity({2, 2});
        _other->GetScene()
            .Find("Teleport")
            ->GetComponent<Teleport>()
            ->OnTriggerEnter2D(ColliderOf(*_other, human));
        EXPECT_NEAR(body.Position().x, home.x, 1e-3f);
        EXPECT_NEAR(body.Velocity().Magnitude(), 0.0f, 1e-4f);
    }
    Settle();
    // The bot sent home as well pushes the human's copy aside a little.
    EXPECT_LT(std::abs(Hero(*_master, human)->GetTransform().Position().x - home.x), 1.0f)
        << "the owner's move reaches the other copies";
}

struct SweepCase {
    const char* Tag;
    bool Removed;
};

void PrintTo(const SweepCase& c, std::ostream* out) {
    *out << c.Tag;
}

class SweeperTest : public HazardsTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(SweeperTest, RemovesOnlyObstaclesAndHazardsLocally) {
    auto& sweeper = Make<RemoveObstaclesOnCollide>("Sweeper", 0, {}, {}, {1, 1});
    Thing("Thing", {5, 5}, {1, 1}, false, GetParam().Tag);
    {
        App::Scope scope(*_master);
        sweeper.OnTriggerEnter2D(*_master->GetScene().Find("Thing")->GetComponent<Collider2D>());
    }
    Settle();
    EXPECT_EQ(_master->GetScene().Find("Thing") == nullptr, GetParam().Removed);
    EXPECT_NE(_other->GetScene().Find("Thing"), nullptr) << "only where the contact happens";
}

INSTANTIATE_TEST_SUITE_P(Tags, SweeperTest,
                         ::testing::Values(SweepCase{"Obstacle", true}, SweepCase{"Bomb", true},
                                           SweepCase{"BombLocal", true}, SweepCase{"Bonus", false},
                                           SweepCase{"Player", false}),
                         [](const auto& param) { return std::string(param.param.Tag); });

// A shot throws a network-instantiated shell right and up from the start point.
TEST_F(HazardsTest, TankShotsFlyRightAndUp) {
    Thing("Muzzle", {-8, -2}, {0.1f, 0.1f});
    auto& tank = Make<TankController>(
        "Tank", 60, {{"_shellPrefabName", "TankShell"}, {"_shellStartPosition", "Muzzle"}});
    for (int shot = 0; shot < 10; ++shot) {
        App::Scope scope(*_master);
        tank.ShootMaster();
    }
    const auto shells = _master->GetScene().FindGameObjectsWithTag("Bomb");
    ASSERT_EQ(shells.size(), 10u);
    for (GameObject* shell : shells) {
        const Vector2 velocity = shell->GetComponent<Rigidbody2D>()->Velocity();
        EXPECT_GE(velocity.x, 6.0f - 1e-3f);
        EXPECT_LE(velocity.x, 12.0f + 1e-3f);
        EXPECT_GE(velocity.y, 5.0f - 1e-3f);
        EXPECT_LE(velocity.y, 9.0f + 1e-3f);
        EXPECT_NEAR(shell->GetTransform().Position().x, -8.0f, 1e-3f);
    }
    Settle();
    EXPECT_EQ(_other->GetScene().FindGameObjectsWithTag("Bomb").size(), 10u);
}

}  // namespace
