#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "heroes/CharacterMoveController.h"
#include "match/Constants.h"
#include "match/OnlinePlayer.h"
#include "match/OnlinePlayerIdentificator.h"
#include "minigames/TwoStatesEffect.h"
#include "minigames/TwoStatesSpawnPoint.h"
#include "platform/net/client/NetworkClient.h"
#include "platform/net/client/NetworkRoom.h"
#include "platform/physics/Rigidbody2D.h"
#include "tests/minigames/SpawnerFixture.h"
#include "tests/support/TestRoster.h"

namespace {

constexpr float Warning = 0.8f;
constexpr float Strike = 0.3f;
constexpr int PointViewId = 40;

// The shipped lightning point at the origin on both clients, its cycle set to Warning then
// Strike seconds, in a room with the four-seat roster (seats 1 and 2 human).
class TwoStatesEffectTest : public SpawnerFixture {
protected:
    void SetUp() override {
        SpawnerFixture::SetUp();
        for (App* app : {_master, _other}) {
            App::Scope scope(*app);
            OnlinePlayer::Register();
        }
        {
            App::Scope scope(*_master);
            Client(*_master).CurrentRoom()->SetCustomProperties(
                {{Constants::PlayersList,
                  TestRoster(2, [](int seat, bool) { return "p" + std::to_string(seat); })}});
        }
        for (App* app : {_other, _master}) {
            App::Scope scope(*app);
            GameObject* point = app->Instantiate("LightningPoint", {});
            ASSERT_NE(point, nullptr);
            point->GetComponent<NetworkIdentity>()->SetSceneViewId(PointViewId);
            SetFields(*Effect(*app), {{"_warningSeconds", Warning}, {"_strikeSeconds", Strike}});
        }
        _game.Sim().Run(0.2f);
    }

    static NetworkClient& Client(App& app) { return *app.Find<NetworkClient>(); }
    static TwoStatesEffect* Effect(App& app) {
        return app.GetScene().FindObjectOfType<TwoStatesEffect>();
    }
    static TwoStatesEffect::State StateOn(App& app) { return Effect(app)->GetState(); }

    // The master tells the point to spawn, as its spawner does.
    void SpawnPoint() {
        OnMaster([&] {
            _master->GetScene().FindObjectOfType<TwoStatesSpawnPoint>()->Spawn();
            return 0;
        });
    }
    // Runs until the master's copy shows its warning; the cycle's times count from there.
    void RunToWarning() {
        ASSERT_TRUE(_game.Sim().RunUntil(
            [&] { return StateOn(*_master) == TwoStatesEffect::State::Warning; }, 1.0f));
    }

    // A hero of `seat` owned by `owner`, its feet at `feet`, once both clients hold it.
    GameObject& SpawnHero(App& owner, int seat, Vector2 feet) {
        GameObject* hero = nullptr;
        {
            App::Scope scope(owner);
            hero = Client(owner).Instantiate("Hero", {feet.x, feet.y, 0}, {});
            hero->GetComponent<OnlinePlayerIdentificator>()->SetID(seat);
        }
        const int viewId = hero->GetComponent<NetworkIdentity>()->ViewId();
        EXPECT_TRUE(_game.Sim().RunUntil(
            [&] { return HeroOn(*_master, viewId) && HeroOn(*_other, viewId); }, 3.0f));
        return *hero;
    }
    static GameObject* HeroOn(App& app, int viewId) {
        for (auto* identity : app.GetScene().FindObjectsOfType<NetworkIdentity>()) {
            if (identity->ViewId() == viewId) {
                return &identity->GetGameObject();
            }
        }
        return nullptr;
    }
    static bool InPlay(App& app, const GameObject& hero) {
        GameObject* copy = HeroOn(app, hero.GetComponent<NetworkIdentity>()->ViewId());
        return copy != nullptr && copy->GetComponent<CharacterMoveController>()->IsEnabled();
    }
    // Moves a hero at once, on its owner's client.
    void Teleport(GameObject& hero, Vector2 feet) {
        App::Scope scope(hero.GetApp());
        hero.GetComponent<Rigidbody2D>()->SetPosition(feet);
    }
};

// Warning, then strike, then rest, on every client: the warning is an avoid point that bots
// and the autopilot flee, the strike a "Bomb" and nothing else; at rest the point is
// neither. A play while a cycle runs leaves the cycle as it was.
TEST_F(TwoStatesEffectTest, WarnsThenStrikesThenRestsOnEveryClient) {
    for (App* app : {_master, _other}) {
        EXPECT_EQ(StateOn(*app), TwoStatesEffect::State::Idle);
        EXPECT_TRUE(app->GetScene().FindGameObjectsWithTag("BotAvoidPoint").empty());
        EXPECT_TRUE(app->GetScene().FindGameObjectsWithTag("Bomb").empty());
    }
    const auto expectOn = [&](App& app, TwoStatesEffect::State state) {
        EXPECT_EQ(StateOn(app), state) << app.Name();
        Scene& scene = app.GetScene();
        EXPECT_EQ(scene.FindGameObjectsWithTag("BotAvoidPoint").size(),
                  state == TwoStatesEffect::State::Warning ? 1u : 0u)
            << app.Name();
        EXPECT_EQ(scene.FindGameObjectsWithTag("Bomb").size(),
                  state == TwoStatesEffect::State::Strike ? 1u : 0u)
            << app.Name();
    };
    SpawnPoint();
    RunToWarning();
    _game.Sim().Run(0.1f);  // the other client hears of it over the loopback room
    expectOn(*_master, TwoStatesEffect::State::Warning);
    expectOn(*_other, TwoStatesEffect::State::Warning);

    _game.Sim().Run(Warning - 0.2f);  // 0.1 s before the master's strike
    expectOn(*_master, TwoStatesEffect::State::Warning);
    _game.Sim().Run(0.2f);
    expectOn(*_master, TwoStatesEffect::State::Strike);
    _game.Sim().Run(0.1f);
    expectOn(*_other, TwoStatesEffect::State::Strike);
    _game.Sim().Run(Strike);
    expectOn(*_master, TwoStatesEffect::State::Idle);
    _game.Sim().Run(0.2f);
    expectOn(*_other, TwoStatesEffect::State::Idle);

    // Played again during its warning and its strike, the point strikes on time and rests
    // after its one strike.
    SpawnPoint();
    RunToWarning();
    _game.Sim().Run(Warning / 2);
    SpawnPoint();
    _game.Sim().Run(Warning / 2 + 0.1f);
    expectOn(*_master, TwoStatesEffect::State::Strike);
    SpawnPoint();
    _game.Sim().Run(Strike);
    expectOn(*_master, TwoStatesEffect::State::Idle);
    _game.Sim().Run(0.2f);
    expectOn(*_other, TwoStatesEffect::State::Idle);
}

struct StrikeCase {
    const char* Name;
    bool OwnedByOther;  // the hero's owner is the other client, not the master
    Vector2 Start;      // the hero's feet
    // When (seconds after the master's warning began) the hero jumps to `To`, if it does.
    std::optional<float> MoveAt;
    Vector2 To;
    bool Eliminated;
};

void PrintTo(const StrikeCase& c, std::ostream* out) {
    *out << c.Name;
}

class StrikeTest : public TwoStatesEffectTest, public ::testing::WithParamInterface<StrikeCase> {};

// Only a hero inside the circle while the strike lasts is eliminated, on every client, whoever
// owns it: standing there through the warning does no harm, and neither does arriving after.
TEST_P(StrikeTest, OnlyHeroesInsideDuringTheStrikeAreEliminated) {
    const StrikeCase& c = GetParam();
    GameObject& hero =
        SpawnHero(c.OwnedByOther ? *_other : *_master, c.OwnedByOther ? 2 : 1, c.Start);
    _game.Sim().Run(0.3f);
    SpawnPoint();
    RunToWarning();
    float elapsed = 0.0f;
    if (c.MoveAt) {
        _game.Sim().Run(*c.MoveAt);
        elapsed = *c.MoveAt;
        Teleport(hero, c.To);
    }
    _game.Sim().Run(Warning + Strike + 1.0f - elapsed);
    for (App* app : {_master, _other}) {
        EXPECT_EQ(!InPlay(*app, hero), c.Eliminated) << app->Name();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cycle, StrikeTest,
    ::testing::Values(
        StrikeCase{"StandsInsideThroughout", false, {0, -0.5f}, {}, {}, true},
        StrikeCase{"OtherClientsHeroInside", true, {0.5f, 0}, {}, {}, true},
        StrikeCase{"AtTheEdge", false, {1.7f, -0.5f}, {}, {}, true},
        StrikeCase{"OutsideThroughout", false, {3.0f, -0.5f}, {}, {}, false},
        StrikeCase{"LeavesDuringTheWarning", false, {0, -0.5f}, Warning / 2, {5, 0}, false},
        StrikeCase{"WalksInDuringTheStrike", false, {5, 0}, Warning + Strike / 2, {0, 0}, true},
        StrikeCase{"ArrivesAfterTheStrike", false, {5, 0}, Warning + Strike + 0.2f, {0, 0}, false}),
    [](const auto& param) { return std::string(param.param.Name); });

}  // namespace
