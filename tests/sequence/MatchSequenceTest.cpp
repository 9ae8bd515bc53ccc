/*
 * Plays whole matches of two or three simulated clients, plus matches of one human, and checks
 * what each client sees: seats, game counts, scene order, leaderboard presses, score cells and
 * final standings. The clients share one simulation, which moves on only when a test steps or runs
 * it, so a change made on one client is checked on another only after some simulated time. Tests
 * built on TwoHumansMatch begin with both players already in the first mini-game and log scene
 * loads from before the start. They then press the leaderboard by hand or let autopilots play to
 * the results.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/fourfold/Autopilot.h"
#include "match/Constants.h"
#include "match/GameServerSystem.h"
#include "match/Leaderboard.h"
#include "match/PlayerScoreCell.h"
#include "match/PlayersScoreList.h"
#include "platform/engine/App.h"
#include "platform/net/client/Network.h"
#include "platform/net/client/NetworkClient.h"
#include "platform/ui/Text.h"
#include "tests/sequence/SequenceFixture.h"

namespace {

// With a start position of 0, rfind can match only at the very beginning, so this is a prefix test
// that doesn't search the rest of the name.
bool InMiniGame(App& app) {
    return MatchFixture::SceneOf(app).rfind("GameScene_", 0) == 0;
}

// Reads the room as this app's own client holds it, so two clients can differ until a change has
// travelled. A missing key and a value that isn't an integer both give -1.
int RoomInt(App& app, const char* key) {
    const Value* value = MatchFixture::ClientOf(app).CurrentRoom()->CustomProperties().Find(key);
    return value != nullptr ? static_cast<int>(value->AsInteger().value_or(-1)) : -1;
}

std::string LabelOf(App& app, const std::string& path) {
    GameObject* object = app.GetScene().Find(path);
    Text* text = object != nullptr ? object->GetComponent<Text>() : nullptr;
    return text != nullptr ? text->GetText() : "<none>";
}

// The result of the search is dereferenced unchecked: call it only while the app's scene holds a
// leaderboard.
Leaderboard& LeaderboardOf(App& app) {
    return *app.GetScene().FindObjectOfType<Leaderboard>();
}

// Two humans (Ann as master, Ben) in room 1234, the match started, both in the first game.
class TwoHumansMatch : public ::testing::Test {
protected:
    // The seed goes to the simulated match; a derived fixture picks another one through this
    // constructor, since TEST_F builds fixtures without arguments.
    explicit TwoHumansMatch(uint64_t seed = 1) : _match(seed) {}

    void SetUp() override {
        _ann = &_match.AddPlayer("Ann");
        _ben = &_match.AddPlayer("Ben");
        _match.CreateRoom(*_ann);
        _match.JoinRoom(*_ben);
        // The listeners go in before StartMatch, so the log begins with the loading scene. A
        // failed load is logged as "failed <name>", which upsets the scene comparisons instead of
        // going unnoticed.
        for (App* app : {_ann, _ben}) {
            app->AddSceneLoadedListener([this, app](const std::string& name, bool loaded) {
                _loads[app == _ann ? 0 : 1].push_back(loaded ? name : "failed " + name);
            });
        }
        _match.StartMatch(*_ann);
        ASSERT_TRUE(_match.RunUntil([&] { return InMiniGame(*_ann) && InMiniGame(*_ben); }));
        _match.Run(0.2f);  // the round's scores and the leaderboards are in place
    }

    // Steps with both autopilots until both clients show "ResultScene".
    bool PlayToResults(float seconds) {
        // The limit is in simulated seconds. Both scenes are checked before the pilots act, so no
        // input is given once both clients show the results; running out of time returns false.
        Autopilot annPilot(*_ann);
        Autopilot benPilot(*_ben);
        Simulation& sim = _match.Sim().Sim();
        const double end = sim.Now() + seconds;
        while (sim.Now() < end) {
            if (MatchFixture::SceneOf(*_ann) == "ResultScene" &&
                MatchFixture::SceneOf(*_ben) == "ResultScene") {
                return true;
            }
            annPilot.Tick(sim.FrameTime());
            benPilot.Tick(sim.FrameTime());
            sim.Step();
        }
        return false;
    }

    void Press(App& app) {
        App::Scope scope(app);
        LeaderboardOf(app).NextClicked();
    }

    MatchFixture _match;
    App* _ann = nullptr;
    App* _ben = nullptr;
    // Scene loads in order, index 0 for Ann and 1 for Ben.
    std::vector<std::string> _loads[2];
};

// Seats follow the rank of the actor numbers, not the numbers themselves or the order of the
// names: actors 2, 5 and 7 take seats 1, 2 and 3, and the free seat 4 goes to a bot.
TEST(MatchStartTest, SeatsHumansByAscendingActorNumberAndFillsBots) {
    MatchFixture match;
    App& ann = match.AddPlayer("Ann");
    App& ben = match.AddPlayer("Ben");
    App& cid = match.AddPlayer("Cid");
    // Joins and leaves until the members hold actor numbers 7 (Ann), 2 (Ben) and 5 (Cid).
    match.CreateRoom(ann);
    match.JoinRoom(ben);
    match.JoinRoom(cid);
    match.LeaveRoom(ann);
    // Each join takes a new number: Ann, Ben and Cid start as 1, 2 and 3, and Cid's two returns
    // make him 4, then 5.
    for (int i = 0; i < 2; ++i) {
        match.LeaveRoom(cid);
        match.JoinRoom(cid);
    }
    // Ann comes back as 6, leaves, and comes back as 7, which puts the room's creator last in seat
    // order.
    match.JoinRoom(ann);
    match.LeaveRoom(ann);
    match.JoinRoom(ann);
    ASSERT_EQ(MatchFixture::ClientOf(ann).LocalActor(), 7);
    ASSERT_EQ(MatchFixture::ClientOf(ben).LocalActor(), 2);
    ASSERT_EQ(MatchFixture::ClientOf(cid).LocalActor(), 5);
    {
        // Network::LocalPlayer takes no app, so the scope decides whose skin is set.
        App::Scope scope(cid);
        Network::LocalPlayer()->SetCustomProperties(
            Hashtable{{Constants::PlayerSkin, Value(int16_t{3})}});
    }
    // Gives the skin time to reach the other clients before Ben starts the match; all three
    // rosters must show it at seat 2.
    match.Run(0.2f);

    match.StartMatch(ben);  // the master since Ann (actor 1) left
    ASSERT_TRUE(
        match.RunUntil([&] { return InMiniGame(ann) && InMiniGame(ben) && InMiniGame(cid); }));
    match.Run(0.2f);  // every client's first frame of the game has run

    struct Seat {
        int ID;
        const char* Nickname;
        int Skin;
        int IsBot;
    };
    const Seat expected[] = {
        {1, "Ben", 0, 0}, {2, "Cid", 3, 0}, {3, "Ann", 0, 0}, {4, "Bot #4", 0, 1}};
    for (App* app : {&ann, &ben, &cid}) {
        App::Scope scope(*app);
        for (const Seat& seat : expected) {
            std::shared_ptr<OnlinePlayer> entry = GameServerSystem::GetOnlinePlayer(seat.ID);
            // An assertion, not an expectation, because the next lines dereference the entry.
            ASSERT_NE(entry, nullptr) << app->Name() << " seat " << seat.ID;
            EXPECT_EQ(entry->Nickname, seat.Nickname);
            EXPECT_EQ(entry->Skin, seat.Skin);
            EXPECT_EQ(entry->IsBot, seat.IsBot);
        }
        EXPECT_EQ(RoomInt(*app, Constants::CurrentGameNumberProp), 1);
        EXPECT_EQ(RoomInt(*app, Constants::MaxGameNumberProp), 10);
        EXPECT_EQ(LabelOf(*app, "Canvas/GameNumber"), "Game 1 / 10");
    }
    App::Scope scope(ben);
    EXPECT_EQ(GameServerSystem::GetID(*MatchFixture::ClientOf(ben).CurrentRoom()->GetPlayer(2)), 1);
    EXPECT_EQ(GameServerSystem::GetID(*MatchFixture::ClientOf(ben).CurrentRoom()->GetPlayer(5)), 2);
    EXPECT_EQ(GameServerSystem::GetID(*MatchFixture::ClientOf(ben).CurrentRoom()->GetPlayer(7)), 3);
}

// A valid choice such as 5 or 22 is kept; no choice, 0, 99 or a string gives the default of 10.
TEST(MatchStartTest, KeepsTheOwnersChoiceOfGamesWhenItIsValid) {
    struct Case {
        Value Chosen;
        int Games;
    };
    const Case cases[] = {
        {Value(), 10},           {Value(int32_t{5}), 5},   {Value(int32_t{22}), 22},
        {Value(int32_t{0}), 10}, {Value(int32_t{99}), 10}, {Value("many"), 10}};
    for (const Case& c : cases) {
        // A new match for each case, so no choice carries over to the next.
        MatchFixture match;
        App& ann = match.AddPlayer("Ann");
        match.CreateRoom(ann);
        {
            App::Scope scope(ann);
            // The null case stands for an owner who chose nothing: the property is left unwritten
            // rather than set to null.
            if (!c.Chosen.IsNull()) {
                Network::CurrentRoom()->SetCustomProperties(
                    Hashtable{{Constants::MaxGameNumberProp, c.Chosen}});
            }
        }
        match.StartMatch(ann);
        ASSERT_TRUE(match.RunUntil([&] { return InMiniGame(ann); }));
        EXPECT_EQ(RoomInt(ann, Constants::MaxGameNumberProp), c.Games) << c.Chosen.ToString();
    }
}

TEST_F(TwoHumansMatch, PlaysTenDifferentMiniGamesThenTheResultScene) {
    ASSERT_TRUE(PlayToResults(120.0f));
    // One loading scene, ten games and the result scene. This has to hold before the iterators
    // below step past the first and last entries.
    ASSERT_EQ(_loads[0].size(), 12u);
    EXPECT_EQ(_loads[0].front(), "StartingGameLoadingScene");
    EXPECT_EQ(_loads[0].back(), "ResultScene");
    // A set drops repeats, so a size of 10 proves that no mini-game was played twice.
    std::set<std::string> games(_loads[0].begin() + 1, _loads[0].end() - 1);
    EXPECT_EQ(games.size(), 10u);
    for (const std::string& game : games) {
        EXPECT_EQ(game.rfind("GameScene_", 0), 0u) << game;
    }
    EXPECT_EQ(_loads[1], _loads[0]);
    // The number has gone one past the tenth game by the time the results show.
    EXPECT_EQ(RoomInt(*_ann, Constants::CurrentGameNumberProp), 11);
}

// The first press only switches a leaderboard to the match totals; the second reports the player
// ready. Ann presses four times and Ben once, so the room must stay, and Ben's second press
// releases it.
TEST_F(TwoHumansMatch, MovesOnOnlyWhenEveryHumanPressedTwice) {
    const std::string first = MatchFixture::SceneOf(*_ann);
    Press(*_ann);
    EXPECT_EQ(LeaderboardOf(*_ann).State(), 1);
    EXPECT_EQ(LabelOf(*_ann, "Canvas/Title"), Leaderboard::GlobalTitle);
    for (int i = 0; i < 3; ++i) {
        Press(*_ann);  // further presses send the same readiness again
    }
    EXPECT_EQ(LabelOf(*_ann, "Canvas/ButtonLabel"), Leaderboard::WaitingCaption);
    Press(*_ben);
    // Long enough for a wrong move to the next game to show on either client.
    _match.Run(3.0f);
    EXPECT_EQ(MatchFixture::SceneOf(*_ann), first);
    EXPECT_EQ(MatchFixture::SceneOf(*_ben), first);
    EXPECT_EQ(LabelOf(*_ben, "Canvas/GameNumber"), "Game 1 / 10");

    Press(*_ben);
    ASSERT_TRUE(_match.RunUntil([&] {
        return MatchFixture::SceneOf(*_ann) != first && MatchFixture::SceneOf(*_ben) != first;
    }));
    _match.Run(0.2f);
    EXPECT_TRUE(InMiniGame(*_ben));
    EXPECT_EQ(MatchFixture::SceneOf(*_ben), MatchFixture::SceneOf(*_ann));
    EXPECT_EQ(LabelOf(*_ben, "Canvas/GameNumber"), "Game 2 / 10");
}

TEST_F(TwoHumansMatch, ScoreListUpdatesOnlyTheSeatWhoseScoreChanged) {
    // Gives each cell as "seat:score", for example "3:42", read from Ben's screen.
    auto cellTexts = [this] {
        std::vector<std::string> texts;
        for (const Ref<PlayerScoreCell>& cell :
             _ben->GetScene().FindObjectOfType<PlayersScoreList>()->Cells()) {
            Transform* score = cell->GetTransform().Find("Score");
            texts.push_back(std::to_string(cell->GetPlayerID()) + ":" +
                            score->GetGameObject().GetComponent<Text>()->GetText());
        }
        return texts;
    };
    std::vector<std::string> before = cellTexts();
    ASSERT_EQ(before.size(), 4u);
    {
        // Ann writes the score and Ben's list is read, so the change has to pass through the room.
        App::Scope scope(*_ann);
        MatchFixture::ClientOf(*_ann).CurrentRoom()->SetCustomProperties(
            Hashtable{{Constants::PlayerLocalScore3, Value(int32_t{42})}});
    }
    _match.Run(0.2f);
    std::vector<std::string> after = cellTexts();
    for (size_t i = 0; i < after.size(); ++i) {
        if (after[i].rfind("3:", 0) == 0) {
            EXPECT_EQ(after[i], "3:42");
        } else {
            // Compared by index, so the cells must also keep their order.
            EXPECT_EQ(after[i], before[i]);
        }
    }
}

class SeededTwoHumansMatch : public TwoHumansMatch {
protected:
    SeededTwoHumansMatch() : TwoHumansMatch(11) {}
};

// Guards against unintended change in a seeded match: whatever alters a final score or the order
// of the seats alters the hash. The text it is made from is printed on failure.
TEST_F(SeededTwoHumansMatch, FinalStandingsHashIsFixedForTheSeed) {
    ASSERT_TRUE(PlayToResults(120.0f));
    App::Scope scope(*_ben);
    // A copy, because SortForView reorders the list it is given and the client's own roster should
    // keep its order.
    OnlinePlayerList order = *GameServerSystem::GetPlayersList();
    Leaderboard::SortForView(order, false);
    std::string standings;
    for (const auto& player : order) {
        standings += std::to_string(player->ID) + "=" +
                     std::to_string(GameServerSystem::GetPlayerGlobalScore(player->ID)) + ";";
    }
    uint64_t hash = 1469598103934665603ull;  // FNV-1a
    for (char c : standings) {
        // The unsigned 64-bit product wraps by definition, and the cast keeps a signed char from
        // extending its sign into the hash, so the result is the same on every platform.
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    EXPECT_EQ(hash, 17206579932237593338u) << standings;
}

}  // namespace
