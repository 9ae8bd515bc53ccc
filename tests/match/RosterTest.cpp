/*
 * Exercises the state of a match that lives in room and player properties: the roster, seat
 * lookups, scores, teams and readiness. Most cases write on one client of RoundFixture, let the
 * simulation run, and read on the other. The game calls are static and act on the app whose
 * App::Scope is open, so each block opens the scope of the client it means. The last two cases
 * need no room and cover the drawing of games and the comparing of players.
 */
#include <algorithm>

#include "lobby/SessionController.h"
#include "match/GameScenesController.h"
#include "match/PlayersComparer.h"
#include "platform/net/client/Network.h"
#include "tests/match/RoundFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using RosterTest = RoundFixture;

// Lists the seats in the order of the app's own roster. The list is dereferenced unchecked, so the
// roster must already have arrived, which SetUp waits for.
std::vector<int> Seats(App& app) {
    App::Scope scope(app);
    std::vector<int> seats;
    for (const auto& player : *GameServerSystem::GetPlayersList()) {
        seats.push_back(player->ID);
    }
    return seats;
}

// The roster reaches the other client as records; sorting the list a client is handed keeps
// that order on that client only, and lookups by seat do not depend on it.
TEST_F(RosterTest, InPlaceSortPersistsOnOneClientOnly) {
    {
        App::Scope scope(*_other);
        OnlinePlayerList* players = GameServerSystem::GetPlayersList();
        ASSERT_NE(players, nullptr);
        // Reverses the very list the client holds, not a copy, so the order 1, 2, 3, 4 becomes 4,
        // 3, 2, 1 for later calls on this client.
        std::reverse(players->begin(), players->end());
        EXPECT_EQ(GameServerSystem::GetNickname(3), "Bot #3");
        EXPECT_EQ(GameServerSystem::GetOnlinePlayer(2)->Nickname, "human 2");
    }
    // Half a second gives a change time to cross, so the master's unchanged order shows that the
    // reversal was not sent.
    _game.Sim().Run(0.5f);
    EXPECT_EQ(Seats(*_other), (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ(Seats(*_master), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(RosterTest, SeatLookupsAndAbsentKeys) {
    App::Scope scope(*_other);
    // Seat 3 is a bot: it has a roster entry but no network player behind it.
    EXPECT_EQ(GameServerSystem::GetNetworkPlayerByID(3), nullptr);
    NetworkPlayer* second = GameServerSystem::GetNetworkPlayerByID(2);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->IsLocal());
    EXPECT_EQ(GameServerSystem::GetID(*second), 2);
    // Seats without a stored value read as 0 rather than failing, for scores and teams alike.
    EXPECT_EQ(GameServerSystem::GetPlayerLocalScore(0), 0);
    EXPECT_EQ(GameServerSystem::GetTeam(5), 0);
    EXPECT_EQ(Constants::GetPlayerTeamKey(0), "");
    EXPECT_EQ(Constants::GetPlayerTeamKey(3), "team-3");
    EXPECT_EQ(GameServerSystem::GetOnlinePlayer(7), nullptr);
}

// Score additions read the local copy and write the sum; the per-round reset keeps global
// scores and the per-match reset clears them, together with readiness of every member.
TEST_F(RosterTest, AdditionsAndResets) {
    {
        App::Scope scope(*_master);
        GameServerSystem::AddLocalScore(1, 2);
        // No frame runs between the two additions, so this one must already see the first: 2 + 3 =
        // 5. Reading a value that waits for the room's echo would lose the 2.
        GameServerSystem::AddLocalScore(1, 3);
        GameServerSystem::AddGlobalScore(4, 6);
        GameServerSystem::SetLastGlobalScore(4, 6);
        GameServerSystem::SetTeam(2, 1);
        Client(*_master).LocalPlayer().SetCustomProperties({{Constants::PlayerReady, true}});
    }
    // The team is written after the scores, so once it shows on the other client the global scores
    // are checked without a further wait.
    ASSERT_TRUE(RunUntil([&] {
        App::Scope scope(*_other);
        return GameServerSystem::GetPlayerLocalScore(1) == 5 && GameServerSystem::GetTeam(2) == 1;
    }));
    EXPECT_EQ(Scores(*_other, &GameServerSystem::GetPlayerGlobalScore),
              (std::array<int, 4>{0, 0, 0, 6}));
    {
        App::Scope scope(*_master);
        GameController::ResetAllPlayersValuesPerRound();
    }
    // A fixed run instead of a wait for a condition, because part of what follows is that the
    // global scores did not change.
    _game.Sim().Run(0.5f);
    EXPECT_EQ(Scores(*_other, &GameServerSystem::GetPlayerLocalScore),
              (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(Scores(*_other, &GameServerSystem::GetPlayerLastGlobalScore),
              (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(Scores(*_other, &GameServerSystem::GetTeam), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(Scores(*_other, &GameServerSystem::GetPlayerGlobalScore),
              (std::array<int, 4>{0, 0, 0, 6}));
    {
        App::Scope scope(*_other);
        EXPECT_FALSE(SessionController::AreEverybodyReady());
        for (NetworkPlayer* player : Network::PlayerList()) {
            // The reset stores false instead of removing the key, also for the member who never
            // set it; Find's result is dereferenced, so the key has to be there.
            EXPECT_EQ(*player->CustomProperties().Find(Constants::PlayerReady), Value(false));
        }
    }
    {
        App::Scope scope(*_master);
        GameController::ResetAllPlayersValuesPerWholeGame();
    }
    _game.Sim().Run(0.5f);
    EXPECT_EQ(Scores(*_other, &GameServerSystem::GetPlayerGlobalScore),
              (std::array<int, 4>{0, 0, 0, 0}));
}

TEST_F(RosterTest, EverybodyReadyNeedsEveryMember) {
    auto ready = [&](App& app) {
        App::Scope scope(app);
        return SessionController::AreEverybodyReady();
    };
    EXPECT_FALSE(ready(*_master));  // nobody has the key
    for (App* app : {_master, _other}) {
        Client(*app).LocalPlayer().SetCustomProperties({{Constants::PlayerReady, true}});
    }
    ASSERT_TRUE(RunUntil([&] { return ready(*_master) && ready(*_other); }));
    {
        App::Scope scope(*_other);
        // Called on the client that is not the master, to show that its reset reaches the master's
        // player too.
        SessionController::ResetParamToAllPlayers(Constants::PlayerReady);
    }
    ASSERT_TRUE(RunUntil([&] { return !ready(*_master); }));
    Client(*_other).LeaveRoom();
    _game.Sim().Run(0.5f);
    EXPECT_TRUE(ready(*_other));  // outside a room nobody is unready
}

// Ten draws of a match are all different; a room of three never gets football, even when the
// whole list is drawn; an exhausted list gives "".
TEST(GameScenesControllerTest, DrawsWithoutRepetition) {
    for (int players : {1, 2, 3, 4}) {
        App app(App::Options{"draw", static_cast<uint64_t>(players)});
        App::Scope scope(app);
        GameScenesController::Reset();
        std::vector<std::string> drawn;
        // The loop ends on the empty name, so it relies on each draw taking its game off the list.
        for (std::string name;
             !(name = GameScenesController::GetNextGameNameAndRemoveFromList(players)).empty();) {
            drawn.push_back(name);
        }
        // Sorting puts equal names side by side for adjacent_find and is also what binary_search
        // requires.
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(std::adjacent_find(drawn.begin(), drawn.end()), drawn.end());
        bool football = std::binary_search(drawn.begin(), drawn.end(), "GameScene_Football");
        EXPECT_EQ(drawn.size(), players == 3 ? 22u : 23u);
        EXPECT_EQ(football, players != 3);
    }
}

TEST(PlayersComparerTest, MissingEntryIsALoggedErrorNotACrash) {
    LogCapture log;
    OnlinePlayer player;
    // A null entry counts as a tie, so the result is 0.
    EXPECT_EQ(PlayersComparer::Compare(&player, nullptr), 0);
    EXPECT_THAT(log.Errors(), ErrorsAre({"PlayersComparer: Values are null"}));
}

}  // namespace
