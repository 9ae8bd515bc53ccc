#include "heroes/CharacterAttackController.h"
#include "heroes/CharacterMoveController.h"
#include "lobby/MainMenuPanelsController.h"
#include "match/OnlinePlayerIdentificator.h"
#include "match/Timer.h"
#include "platform/input/KeyCode.h"
#include "platform/input/ScriptedInput.h"
#include "platform/net/client/NetworkIdentity.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/match/RoundFixture.h"

namespace {

class RoundTest : public RoundFixture {
protected:
    // A hero made by `owner`'s client, in `seat`.
    GameObject* SpawnHero(App& owner, int seat) {
        App::Scope scope(owner);
        GameObject* hero = Client(owner).Instantiate("Hero", {0, 0, 0}, {});
        EXPECT_NE(hero, nullptr);
        if (hero != nullptr) {
            hero->GetComponent<OnlinePlayerIdentificator>()->SetID(seat);
        }
        return hero;
    }
    // `owner`'s client takes its hero out of the room again, before the next case.
    void Remove(App& owner, NetworkIdentity& hero) {
        {
            App::Scope scope(owner);
            Client(owner).Destroy(hero.GetGameObject());
        }
        _game.Sim().Run(0.2f);
    }
    // Runs until the round has stopped on both clients.
    bool RunUntilStopped() {
        return RunUntil(
            [&] {
                return !Controller(*_master)->IsGameActive() &&
                       !Controller(*_other)->IsGameActive();
            },
            GameController::RoundTime + 2);
    }
    // `hero` on `app` enters a new trigger tagged `tag`.
    static void Touch(App& app, CharacterMoveController& hero, const char* tag) {
        App::Scope scope(app);
        GameObject& trigger = app.GetScene().CreateObject(tag);
        trigger.SetTag(tag);
        auto& box = trigger.AddComponent<BoxCollider2D>();
        box.SetIsTrigger(true);
        hero.OnTriggerEnter2D(box);
    }
};

Button& ReadyButton(App& app) {
    return *app.GetScene().Find("Canvas/HintPanel/ReadyButton")->GetComponent<Button>();
}

// Bots never confirm: the countdown waits for both humans, a repeated confirmation of one
// player counts once, and play starts CountDownTime after the countdown on every client.
TEST_F(RoundTest, CountdownStartsAfterTheSecondPlayersConfirmation) {
    LoadRound(GameMode::TimeLimit, TeamMode::FreeForAll);
    {
        App::Scope scope(*_other);
        ReadyButton(*_other).Press();
        EXPECT_FALSE(ReadyButton(*_other).Interactable());
        EXPECT_EQ(
            Find(*_other, "Canvas/HintPanel/ReadyButton/Label")->GetComponent<Text>()->GetText(),
            "Waiting for other players");
        Controller(*_other)->ReadyClicked();  // a second confirmation of the same player
    }
    _game.Sim().Run(1.0f);
    EXPECT_EQ(Controller(*_master)->ReadyPlayersCount(), 1);
    EXPECT_FALSE(Find(*_master, "Canvas/CountDown")->ActiveSelf());
    EXPECT_NE(Find(*_master, "Canvas/HintPanel"), nullptr);
    {
        App::Scope scope(*_master);
        ReadyButton(*_master).Press();
    }
    ASSERT_TRUE(RunUntil([&] { return Find(*_other, "Canvas/CountDown")->ActiveSelf(); }));
    for (App* app : {_master, _other}) {
        EXPECT_TRUE(Find(*app, "Canvas/CountDown")->ActiveSelf());
        EXPECT_EQ(Find(*app, "Canvas/HintPanel"), nullptr) << app->Name();
    }
    double countdownAt = _game.Sim().Now();
    _game.Sim().Run(GameController::CountDownTime - 0.2f);
    EXPECT_FALSE(Controller(*_master)->IsGameActive());
    ASSERT_TRUE(RunUntil([&] { return Controller(*_master)->IsGameActive(); }));
    EXPECT_NEAR(_game.Sim().Now() - countdownAt, GameController::CountDownTime, 0.2);
    _game.Sim().Run(Frame);
    EXPECT_EQ(Find(*_master, "Canvas/Clock")->GetComponent<Text>()->GetText(), "20.0");
    EXPECT_TRUE(RunUntil([&] { return Controller(*_other)->IsGameActive(); }, 0.2f));
}

// Only the master's round calls are followed: a "StopGameClient" from another client is
// refused and the round goes on there.
TEST_F(RoundTest, RoundCallsFromANonMasterAreRefused) {
    LoadRound(GameMode::CustomScore, TeamMode::FreeForAll);
    StartRound();
    {
        App::Scope scope(*_other);
        Controller(*_other)->GetComponent<NetworkIdentity>()->RPC("StopGameClient",
                                                                  RpcTarget::Others);
        Find(*_other, "Canvas")
            ->GetComponent<NetworkIdentity>()
            ->RPC("ShowResults", RpcTarget::All);
    }
    _game.Sim().Run(1.0f);
    EXPECT_TRUE(Controller(*_master)->IsGameActive());
    EXPECT_FALSE(Find(*_master, "Canvas/Results")->ActiveSelf());
    EXPECT_FALSE(Find(*_other, "Canvas/Results")->ActiveSelf());
}

// A player who leaves mid-round ends the match: the others go back to the main menu, still in
// the room, with the pop-up that tells why.
TEST_F(RoundTest, PlayerLeavingMidRoundSendsTheOthersToTheMainMenu) {
    LoadRound(GameMode::TimeLimit, TeamMode::FreeForAll);
    StartRound();
    {
        App::Scope scope(*_other);
        Controller(*_other)->Leave();
    }
    ASSERT_TRUE(RunUntil([&] { return _master->GetScene().Name() == "MainMenuScene"; }));
    EXPECT_TRUE(Client(*_master).InRoom());
    {
        // The main menu shows the pop-up for the player who left and clears the flag.
        App::Scope scope(*_master);
        EXPECT_TRUE(Find(*_master, "Canvas/Popup/Box")->ActiveSelf());
        EXPECT_FALSE(MainMenuPanelsController::IsPlayerLeftGame());
    }
    EXPECT_EQ(_other->GetScene().Name(), "MainMenuScene");
    EXPECT_FALSE(Client(*_other).InRoom());
    App::Scope scope(*_other);
    EXPECT_FALSE(MainMenuPanelsController::IsPlayerLeftGame());
}

// Teams come from the roster order: Teams alternates 1, 2, 1, 2; OneAgainstAll puts the last
// entry alone in team 2 with the weapon, first in the spawn order; free-for-all maps every
// seat to team 0 and writes no team.
TEST_F(RoundTest, MasterAssignsTeamsAndCallsTheSpawnerOnce) {
    struct Case {
        TeamMode Team;
        SeatTeams Expected;
        int WeaponSeat;
    };
    for (const Case& c : {Case{TeamMode::Teams, {{1, 1}, {2, 2}, {3, 1}, {4, 2}}, 0},
                          Case{TeamMode::OneAgainstAll, {{4, 2}, {1, 1}, {2, 1}, {3, 1}}, 4},
                          Case{TeamMode::FreeForAll, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.Team));
        {
            App::Scope scope(*_master);
            GameController::ResetAllPlayersValuesPerRound();  // as the move to the next round does
        }
        LoadRound(GameMode::TimeLimit, c.Team);
        auto* spawner = _master->GetScene().FindObjectOfType<StubSpawner>();
        EXPECT_EQ(spawner->Calls, 1);
        EXPECT_EQ(spawner->Teams, c.Expected);
        EXPECT_EQ(spawner->WeaponSeat, c.WeaponSeat);
        EXPECT_EQ(_other->GetScene().FindObjectOfType<StubSpawner>()->Calls, 0);
        for (const auto& [seat, team] : c.Expected) {
            for (App* app : {_master, _other}) {
                App::Scope scope(*app);
                EXPECT_EQ(GameServerSystem::GetTeam(seat), team) << app->Name() << " seat " << seat;
            }
        }
    }
}

// The N key on the master moves the room on without scoring: round values reset, the game
// number goes up and the next scene is loaded for the room (the result scene after the last).
TEST_F(RoundTest, NKeyOnTheMasterMovesTheRoomOn) {
    LoadRound(GameMode::TimeLimit, TeamMode::FreeForAll);
    {
        App::Scope scope(*_master);
        Client(*_master).CurrentRoom()->SetCustomProperties(
            {{Constants::CurrentGameNumberProp, int32_t{10}},
             {Constants::MaxGameNumberProp, int32_t{10}}});
    }
    StartRound();
    SetLocalScores({1, 2, 3, 4});
    _game.Sim().Run(0.2f);
    GameSimulation::InputOf(*_master).TapKey(KeyCode::N);
    ASSERT_TRUE(RunUntil([&] {
        return _other->GetScene().Name() == "ResultScene" ||
               _other->GetScene().Name() == "MainMenuScene";
    }));
    App::Scope scope(*_other);
    EXPECT_EQ(Client(*_other)
                  .CurrentRoom()
                  ->CustomProperties()
                  .Find(Constants::CurrentGameNumberProp)
                  ->AsInteger(),
              11);
    EXPECT_EQ(Scores(*_other, &GameServerSystem::GetPlayerLocalScore),
              (std::array<int, 4>{0, 0, 0, 0}));
}

// A hero's seat is set by the master (or the hero's owner) on every client; another client's
// "ChangeID" is refused.
TEST_F(RoundTest, SeatOfAHeroIsSetOnlyByTheMasterOrTheOwner) {
    auto seatOn = [](App& app) {
        return app.GetScene().FindObjectOfType<OnlinePlayerIdentificator>()->ID();
    };
    for (App* app : {_master, _other}) {
        App::Scope scope(*app);
        GameObject& hero = app->GetScene().CreateObject("Hero");
        hero.AddComponent<NetworkIdentity>().SetSceneViewId(50);
        hero.AddComponent<OnlinePlayerIdentificator>();
    }
    {
        App::Scope scope(*_master);
        _master->GetScene().FindObjectOfType<OnlinePlayerIdentificator>()->SetID(3);
    }
    ASSERT_TRUE(RunUntil([&] { return seatOn(*_other) == 3; }));
    EXPECT_EQ(seatOn(*_master), 3);
    {
        App::Scope scope(*_other);
        _other->GetScene().FindObjectOfType<OnlinePlayerIdentificator>()->SetID(4);
    }
    _game.Sim().Run(0.5f);
    EXPECT_EQ(seatOn(*_master), 3);
    EXPECT_EQ(seatOn(*_other), 3);
}

// A hero that touches two "Bomb" (or "Finish") triggers in one physics step is eliminated and
// scored once, and the round controller counts a seat once however often it is reported.
TEST_F(RoundTest, HeroTouchingTwoDeadlyTriggersAtOnceIsCountedOnce) {
    struct Case {
        GameMode Mode;
        const char* Tag;
        int Points;  // the local points of the first hero out
    };
    for (const Case& c :
         {Case{GameMode::LastStanding, "Bomb", 1}, Case{GameMode::Race, "Finish", 4}}) {
        SCOPED_TRACE(c.Tag);
        {
            App::Scope scope(*_master);
            GameController::ResetAllPlayersValuesPerRound();
        }
        LoadRound(c.Mode, TeamMode::FreeForAll);
        StartRound();
        CharacterMoveController* hero = nullptr;
        {
            GameObject* object = SpawnHero(*_master, 3);
            ASSERT_NE(object, nullptr);
            hero = object->GetComponent<CharacterMoveController>();
        }
        _game.Sim().Run(0.2f);
        {
            App::Scope scope(*_master);
            for (float x : {-0.3f, 0.3f}) {  // two boxes, both over the hero
                GameObject& zone = _master->GetScene().CreateObject(c.Tag);
                zone.SetTag(c.Tag);
                zone.GetTransform().SetPosition({x, 0.5f, 0});
                auto& box = zone.AddComponent<BoxCollider2D>();
                box.SetSize({1.0f, 2.0f});
                box.SetIsTrigger(true);
            }
        }
        _game.Sim().Run(0.5f);
        EXPECT_FALSE(hero->IsEnabled());
        EXPECT_EQ(Controller(*_master)->CharactersDisabledCount(), 1);
        EXPECT_EQ(Scores(*_other, &GameServerSystem::GetPlayerLocalScore),
                  (std::array<int, 4>{0, 0, c.Points, 0}));

        Disable(2);
        Disable(2);  // the same seat reported again
        _game.Sim().Run(0.2f);
        EXPECT_EQ(Controller(*_master)->CharactersDisabledCount(), 2);
        EXPECT_TRUE(Controller(*_master)->IsGameActive());
    }
}

// Pickups score while the round plays; once it has stopped, the round's scores are being turned
// into match points, so a pickup taken then (by a bot on the master or by a human on its own
// client) scores nothing.
TEST_F(RoundTest, PickupsAfterTheStopScoreNothing) {
    LoadRound(GameMode::TimeLimit, TeamMode::FreeForAll);
    StartRound();
    auto* bot = SpawnHero(*_master, 3)->GetComponent<CharacterMoveController>();
    auto* human = SpawnHero(*_other, 2)->GetComponent<CharacterMoveController>();
    _game.Sim().Run(0.3f);  // both heroes have their seats
    auto pickUp = [](App& app, CharacterMoveController& hero) { Touch(app, hero, "Bonus"); };
    pickUp(*_master, *bot);
    pickUp(*_other, *human);
    ASSERT_TRUE(RunUntilStopped());
    pickUp(*_master, *bot);  // before the master scores the round
    pickUp(*_master, *bot);
    pickUp(*_other, *human);

    ASSERT_TRUE(RunUntil([&] { return Find(*_other, "Canvas/Results")->ActiveSelf(); }));
    _game.Sim().Run(0.5f);
    for (App* app : {_master, _other}) {
        SCOPED_TRACE(app->Name());
        EXPECT_EQ(Scores(*app, &GameServerSystem::GetPlayerLocalScore),
                  (std::array<int, 4>{0, 1, 1, 0}));
        EXPECT_EQ(Scores(*app, &GameServerSystem::GetPlayerGlobalScore),
                  (std::array<int, 4>{0, 1, 1, 0}));
    }
}

// A member's client may set up and eliminate its own hero only as far as its own play needs:
// its seat is the one the master gave it, and it decides an elimination only where the scene
// has hazards that only the owner detects ("BombLocal"), never a finish of a race.
TEST_F(RoundTest, AnOwnersCallsCannotTakeASeatOrFinishARace) {
    struct Case {
        const char* Name;
        GameMode Mode;
        int Seat;           // the seat that the owner's "ChangeID" names
        bool OwnerHazards;  // a "BombLocal" hazard is in the scene on both clients
        bool Eliminated;    // the owner's "DestroyCharacter" takes effect
    };
    const Case cases[] = {
        {"destroyed at the start of a race", GameMode::Race, 2, false, false},
        {"the master's seat, then destroyed", GameMode::Race, 1, false, false},
        {"no owner-detected hazards", GameMode::LastStanding, 2, false, false},
        {"with owner-detected hazards", GameMode::LastStanding, 2, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LoadRound(c.Mode, TeamMode::FreeForAll);
        StartRound();
        if (c.OwnerHazards) {
            for (App* app : {_master, _other}) {
                App::Scope scope(*app);
                app->GetScene().CreateObject("Hazard").SetTag("BombLocal");
            }
        }
        NetworkIdentity* identity = SpawnHero(*_other, 2)->GetComponent<NetworkIdentity>();
        _game.Sim().Run(0.3f);
        {
            App::Scope scope(*_other);
            identity->RPC("ChangeID", RpcTarget::All, int32_t{c.Seat});
            identity->RPC("DestroyCharacter", RpcTarget::All);
        }
        _game.Sim().Run(0.5f);
        for (App* app : {_master, _other}) {
            SCOPED_TRACE(app->Name());
            App::Scope scope(*app);
            GameObject* hero = nullptr;
            for (auto* view : app->GetScene().FindObjectsOfType<NetworkIdentity>()) {
                if (view->ViewId() == identity->ViewId()) {
                    hero = &view->GetGameObject();
                }
            }
            ASSERT_NE(hero, nullptr);
            EXPECT_EQ(hero->GetComponent<OnlinePlayerIdentificator>()->ID(), 2);
            EXPECT_EQ(hero->GetComponent<CharacterMoveController>()->IsEnabled(), !c.Eliminated);
        }
        EXPECT_EQ(Scores(*_master, &GameServerSystem::GetPlayerLocalScore)[1],
                  c.Eliminated ? 1 : 0);
        Remove(*_other, *identity);
    }
}

// Only the seat that the master put alone on team 2 of a one-against-all round holds the
// weapon: an owner's own "GrabWeapon" counts for that seat and no other.
TEST_F(RoundTest, AnOwnerArmsItsHeroOnlyInTheSeatGivenTheWeapon) {
    struct Case {
        const char* Name;
        TeamMode Team;
        bool Armed;  // seat 2 alone on team 2, as the master decides
    };
    const Case cases[] = {
        {"free for all", TeamMode::FreeForAll, false},
        {"one against all, seat 2 runs", TeamMode::OneAgainstAll, false},
        {"one against all, seat 2 holds the weapon", TeamMode::OneAgainstAll, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LoadRound(GameMode::TimeLimit, c.Team);
        if (c.Armed) {
            App::Scope scope(*_master);
            GameServerSystem::SetTeam(2, 2);
            GameServerSystem::SetTeam(4, 1);
        }
        _game.Sim().Run(0.2f);
        NetworkIdentity* identity = SpawnHero(*_other, 2)->GetComponent<NetworkIdentity>();
        _game.Sim().Run(0.3f);
        {
            App::Scope scope(*_other);
            identity->RPC("GrabWeapon", RpcTarget::All);
        }
        _game.Sim().Run(0.3f);
        for (App* app : {_master, _other}) {
            SCOPED_TRACE(app->Name());
            for (auto* view : app->GetScene().FindObjectsOfType<NetworkIdentity>()) {
                if (view->ViewId() == identity->ViewId()) {
                    EXPECT_EQ(view->GetComponent<CharacterAttackController>()->IsGrabbed(),
                              c.Armed);
                }
            }
        }
        Remove(*_other, *identity);
    }
}

// Once the round has stopped its standings are decided: a hazard that a hero touches then (a
// killzone that climbs on past the last survivor) leaves the hero in play, on the master and on
// the hero's own client.
TEST_F(RoundTest, HazardsAfterTheStopEliminateNobody) {
    LoadRound(GameMode::TimeLimit, TeamMode::FreeForAll);
    StartRound();
    auto* bot = SpawnHero(*_master, 3)->GetComponent<CharacterMoveController>();
    auto* human = SpawnHero(*_other, 2)->GetComponent<CharacterMoveController>();
    _game.Sim().Run(0.3f);  // both heroes have their seats
    ASSERT_TRUE(RunUntilStopped());
    Touch(*_master, *bot, "Bomb");
    Touch(*_other, *human, "BombLocal");
    _game.Sim().Run(0.5f);
    for (App* app : {_master, _other}) {
        SCOPED_TRACE(app->Name());
        EXPECT_EQ(app->GetScene().FindGameObjectsWithTag("Player").size(), 2u);
    }
    EXPECT_TRUE(bot->IsEnabled());
    EXPECT_TRUE(human->IsEnabled());
}

// The clock shows one decimal while running and "0" at the end, never a negative number.
TEST(TimerTest, ShowsTenthsThenZero) {
    App app(App::Options{"clock"});
    App::Scope scope(app);
    GameObject& object = app.GetScene().CreateObject("Clock");
    auto& text = object.AddComponent<Text>();
    auto& timer = object.AddComponent<Timer>();
    app.Step(0.1f);
    timer.StartTimer(1.0f);
    app.Step(0.25f);
    EXPECT_EQ(text.GetText(), "0.8");
    app.Step(0.74f);
    EXPECT_EQ(text.GetText(), "0.0");
    app.Step(0.1f);
    EXPECT_EQ(text.GetText(), "0");
    EXPECT_FALSE(timer.Working());
    EXPECT_EQ(Timer::Format(19.96f), "20.0");
    EXPECT_EQ(Timer::Format(0.25f), "0.3");
}

}  // namespace
