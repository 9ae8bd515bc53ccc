/*
 * Two simulated clients share a room and a networked hero, and the tests check that a contact or
 * remote call on one client has the right effect on both copies. SetUp gathers the room and waits
 * for its properties to arrive, SpawnHero creates the hero and records its view id, and Hero and
 * Move use that id to find the copy inside a given client. Touch hands a trigger contact to one
 * copy, so a test chooses which client sees it. Effects on the other client take simulated time:
 * tests wait with RunUntil for a change they expect, and run a fixed time to show that something
 * does not happen.
 */
#include <gtest/gtest.h>

#include "app/fourfold/GameSimulation.h"
#include "heroes/AnimationController.h"
#include "heroes/CharacterMoveController.h"
#include "heroes/InGamePlayerNicknameController.h"
#include "match/Constants.h"
#include "match/OnlinePlayerIdentificator.h"
#include "match/SeatColors.h"
#include "platform/engine/App.h"
#include "platform/net/client/NetworkClient.h"
#include "platform/net/client/NetworkIdentity.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "tests/support/LogCapture.h"

using ::testing::Contains;
using ::testing::HasSubstr;

namespace {

constexpr float NetworkFrame = 1.0f / 60.0f;

// A master client and one other client in a room whose seat 1 has a local score of 0. Heroes
// are network-instantiated from the "Hero" template by the client named as owner and given
// seat 1.
class HeroNetworkTest : public ::testing::Test {
protected:
    // The room must exist before its properties and players can be reached through CurrentRoom().
    // A fatal assertion here keeps the test body from running, so no test starts with a half-built
    // room.
    void SetUp() override {
        _master = &_game.AddClient("master");
        _client = &_game.AddClient("client");
        ASSERT_TRUE(_game.GatherInRoom({_master, _client}, "4321"));
        Hashtable scores;
        // The explicit 0 matters: LocalScore gives -1 while the property is absent, so reading 0
        // on the client proves that it has arrived.
        scores.Set("local-score-1", Value(int32_t{0}));
        Client(*_master).CurrentRoom()->SetCustomProperties(scores);
        // The client holds seat 1: its own hero's points are its to write.
        Client(*_master)
            .CurrentRoom()
            ->GetPlayer(Actor(*_client))
            ->SetCustomProperties({{Constants::OnlinePlayerID, int32_t{1}}});
        // The master wrote both properties, and the client learns of them only as the simulation
        // runs. Without this wait a test could begin before the client knows its seat or the
        // starting score.
        ASSERT_TRUE(RunUntil([&] {
            return LocalScore(*_client) == 0 &&
                   Client(*_client).LocalPlayer().CustomProperties().Contains(
                       Constants::OnlinePlayerID);
        }));
    }

    static GameSimulation::Options Options() {
        GameSimulation::Options options;
        options.FrameTime = NetworkFrame;
        return options;
    }
    static NetworkClient& Client(App& app) { return *app.Find<NetworkClient>(); }
    static int Actor(App& app) { return Client(app).LocalPlayer().ActorNumber(); }
    // Gives -1 both when the property is absent and when its value is no integer, so neither can
    // pass for a real score of 0. The app must be in a room.
    static int LocalScore(App& app) {
        const Value* score = Client(app).CurrentRoom()->CustomProperties().Find("local-score-1");
        return score != nullptr ? static_cast<int>(score->AsInteger().value_or(-1)) : -1;
    }
    // Returns false if the condition still fails at the limit, so callers wrap it in ASSERT_TRUE
    // rather than going on with stale state.
    bool RunUntil(const std::function<bool()>& condition) {
        return _game.Sim().RunUntil(condition, 3.0f);
    }

    // Instantiates a hero owned by `owner` with seat 1; waits until both clients have it.
    void SpawnHero(App& owner) {
        int viewId = 0;
        {
            // Instantiation and the seat change happen as the owner. The scope closes before the
            // wait below, which has to advance both clients and not just this one.
            App::Scope scope(owner);
            GameObject* hero = Client(owner).Instantiate("Hero", {0, 0, 0}, {});
            ASSERT_NE(hero, nullptr);
            viewId = hero->GetComponent<NetworkIdentity>()->ViewId();
            hero->GetComponent<OnlinePlayerIdentificator>()->SetID(1);
        }
        // Stored before waiting, because Hero() searches by this id and the condition below calls
        // it. If the master owns the hero, seeing ID 1 on the client also shows that the seat has
        // travelled.
        _viewId = viewId;
        ASSERT_TRUE(RunUntil([&] {
            return Hero(*_master) != nullptr && Hero(*_client) != nullptr &&
                   Hero(*_client)->GetComponent<OnlinePlayerIdentificator>()->ID() == 1;
        }));
    }
    // The view id is shared by the copies while the objects differ, so the same id gives a
    // different object for each app. Null means that this client has no copy yet, which
    // SpawnHero's wait relies on.
    GameObject* Hero(App& app) const {
        for (auto* identity : app.GetScene().FindObjectsOfType<NetworkIdentity>()) {
            if (identity->ViewId() == _viewId) {
                return &identity->GetGameObject();
            }
        }
        return nullptr;
    }
    CharacterMoveController& Move(App& app) const {
        return *Hero(app)->GetComponent<CharacterMoveController>();
    }
    // A local object tagged `tag` whose trigger touches the hero of `app` (delivered as the
    // physics would).
    GameObject& Touch(App& app, const std::string& tag) {
        App::Scope scope(app);
        GameObject& thing = app.GetScene().CreateObject(tag);
        thing.SetTag(tag);
        // The hero is spawned at the origin, so at (50, 50) the box stays clear of it and the
        // physics adds no second contact to the one delivered by hand below.
        thing.GetTransform().SetPosition({50, 50, 0});
        auto& box = thing.AddComponent<BoxCollider2D>();
        box.SetIsTrigger(true);
        Move(app).OnTriggerEnter2D(box);
        return thing;
    }

    // Owns both clients; the two pointers below refer into it and are set in SetUp.
    GameSimulation _game{Options()};
    App* _master = nullptr;
    App* _client = nullptr;
    int _viewId = 0;
};

TEST_F(HeroNetworkTest, BombSeenOnlyByANonMasterEliminatesNobody) {
    SpawnHero(*_client);
    Touch(*_client, "Bomb");
    // There is no event to wait for when nothing should happen, so a fixed time passes, about 30
    // frames at this frame time, in which a wrong elimination would show on either copy.
    _game.Sim().Run(0.5f);
    EXPECT_TRUE(Move(*_master).IsEnabled());
    EXPECT_TRUE(Move(*_client).IsEnabled());

    Touch(*_master, "Bomb");  // the master decides: every copy is eliminated
    // The contact was on the master, so the client's copy is the one that changes by way of the
    // network. Once it has changed, both can be compared.
    ASSERT_TRUE(RunUntil([&] { return !Move(*_client).IsEnabled(); }));
    for (App* app : {_master, _client}) {
        GameObject& hero = *Hero(*app);
        EXPECT_FALSE(Move(*app).IsEnabled());
        EXPECT_EQ(hero.Tag(), "Untagged");
        EXPECT_FALSE(hero.GetComponent<BoxCollider2D>()->Enabled());
        EXPECT_FLOAT_EQ(hero.GetComponent<SpriteRenderer>()->GetColor().a, 0.2f);
    }
}

// Contacts delivered after the one that eliminated the hero, in the same step, do nothing: no
// pickup is scored and the bonus stays.
TEST_F(HeroNetworkTest, HeroReactsToNoContactAfterItsElimination) {
    SpawnHero(*_master);  // a bot's hero: the master owns it and decides its bombs
    Touch(*_master, "Bomb");
    // No frame runs between the two contacts, so the master's copy must already be out when the
    // bonus arrives. A hero still in play would have destroyed it, as the next test shows.
    GameObject& bonus = Touch(*_master, "Bonus");
    EXPECT_FALSE(bonus.IsDestroyed());
    ASSERT_TRUE(RunUntil([&] { return !Move(*_client).IsEnabled(); }));
    // By now the client's copy is out too. This tag is never removed on contact, so the unchanged
    // score is what shows that the hero ignored it.
    Touch(*_master, "BonusDoNotRemove");
    _game.Sim().Run(0.3f);
    EXPECT_EQ(LocalScore(*_master), 0);
    EXPECT_EQ(LocalScore(*_client), 0);
}

TEST_F(HeroNetworkTest, BonusScoresOnceOnTheOwnerAndIsRemovedEverywhere) {
    SpawnHero(*_client);
    // Each client has its own bonus object and its own copy of the hero, so one pickup is played
    // out as two contacts, of which only the owner's may score.
    GameObject& onMaster = Touch(*_master, "Bonus");
    GameObject& onClient = Touch(*_client, "Bonus");
    EXPECT_TRUE(onMaster.IsDestroyed());
    EXPECT_TRUE(onClient.IsDestroyed());
    ASSERT_TRUE(RunUntil([&] { return LocalScore(*_master) == 1; }));
    // The master has already seen 1; the extra time would let a second point from its own contact
    // arrive and turn it into 2.
    _game.Sim().Run(0.3f);
    EXPECT_EQ(LocalScore(*_master), 1);  // the master's contact scored nothing
    EXPECT_EQ(LocalScore(*_client), 1);

    GameObject& kept = Touch(*_client, "BonusDoNotRemove");
    Touch(*_client, "BonusDoNotRemove");
    // Two contacts with objects that stay add one point apiece to the 1 already held: 1 + 2 = 3.
    ASSERT_TRUE(RunUntil([&] { return LocalScore(*_client) == 3; }));
    EXPECT_FALSE(kept.IsDestroyed());
}

TEST_F(HeroNetworkTest, DestroyCharacterFromNeitherOwnerNorMasterIsRefused) {
    SpawnHero(*_master);  // a bot's hero: the master owns it
    // Must exist before the call is sent, since the refusal is checked through the errors it
    // collects.
    LogCapture log;
    {
        App::Scope scope(*_client);
        // The client neither owns this hero nor is the master. The target includes the sender
        // itself, so its own copy has to stay enabled as well.
        Hero(*_client)->GetComponent<NetworkIdentity>()->RPC("DestroyCharacter", RpcTarget::All);
    }
    _game.Sim().Run(0.5f);
    EXPECT_TRUE(Move(*_master).IsEnabled());
    EXPECT_TRUE(Move(*_client).IsEnabled());
    EXPECT_THAT(log.Errors(), Contains(HasSubstr("Refused remote call \"DestroyCharacter\"")));

    App::Scope scope(*_master);
    // The same method called directly with the master's actor number takes effect at once, which
    // shows that the refusal above depended on who sent the call.
    Move(*_master).DestroyCharacter(RpcInfo{Actor(*_master)});
    EXPECT_FALSE(Move(*_master).IsEnabled());
}

TEST_F(HeroNetworkTest, BothSetupCallsReachTheirOwnComponents) {
    SpawnHero(*_client);
    {
        App::Scope scope(*_client);
        // Both components have a method called SetupAllPlayers, with different parameters. The
        // calls are made on the client and read on the master, so a mix-up between them would
        // leave the animator or the label unchanged there.
        Hero(*_client)->GetComponent<AnimationController>()->SetupAllPlayers(2);
        Hero(*_client)->GetComponent<InGamePlayerNicknameController>()->SetupAllPlayers(
            "<b>Ann</b>", 2);
    }
    ASSERT_TRUE(RunUntil(
        [&] { return Hero(*_master)->GetComponent<Animator>()->Override().Name == "sky"; }));
    const Text* label = Hero(*_master)->GetComponentInChildren<Text>();
    ASSERT_NE(label, nullptr);
    // The tags in the name must arrive exactly as sent, and the label must be in plain-text mode.
    ASSERT_TRUE(RunUntil([&] { return label->GetText() == "<b>Ann</b>"; }));
    EXPECT_TRUE(label->PlainText());
    EXPECT_EQ(label->GetColor(), SeatColors::Team(2));
}

TEST(TeamColor, ByTeam) {
    EXPECT_EQ(InGamePlayerNicknameController::GetTeamColor(1), SeatColors::Team(1));
    EXPECT_EQ(InGamePlayerNicknameController::GetTeamColor(2), SeatColors::Team(2));
    // Without this the two checks above would also hold if both teams had the same colour.
    EXPECT_NE(SeatColors::Team(1), SeatColors::Team(2));
    // Numbers on either side of the two teams, here 0 and 7, fall back to white.
    EXPECT_EQ(InGamePlayerNicknameController::GetTeamColor(0), Color::White());
    EXPECT_EQ(InGamePlayerNicknameController::GetTeamColor(7), Color::White());
}

}  // namespace
