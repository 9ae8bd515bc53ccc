/*
 * Plays whole rounds on two clients, the master and one other, and compares the scores both hold
 * afterwards with a table of expected values. The parameterised test takes one row at a time: it
 * loads the round, starts play, writes local scores, reports eliminations, waits for the results
 * screen and reads three score lists from each client. Play has to start before scores and
 * eliminations are fed in, since reports made outside play must not count. A separate test follows
 * the order of the player list after rank scoring, which is expected to differ between the two
 * clients.
 */
#include <algorithm>
#include <vector>

#include "tests/match/RoundFixture.h"

namespace {

// One row of the table. The score arrays are indexed by seat minus one, while Disabled holds the
// seat numbers themselves, 1 to 4; mixing the two up shifts the expectations by a seat.
struct ScoringCase {
    const char* Name;
    GameMode Mode;
    TeamMode Team;
    std::array<int, 4> LocalBefore;  // written once play has started
    std::vector<int> Disabled;       // seats reported disabled, in order
    std::array<int, 4> Local;
    std::array<int, 4> Global;
    // Equal to Global in each row, because a single round is played. A scoring pass that added its
    // points twice would push Global above it.
    std::array<int, 4> LastGlobal;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ScoringCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ScoringCase& c, std::ostream* out) {
    *out << c.Name;
}

// RoundFixture already brings the GoogleTest base class, so just the parameter interface is added;
// TestWithParam would bring in a second base.
class ScoringTest : public RoundFixture, public ::testing::WithParamInterface<ScoringCase> {};

// A whole round on two clients: play, eliminations, the end by the game mode (clock or third
// disabled hero), scoring on the master and the results on every client.
TEST_P(ScoringTest, RoundEndsAndIsScoredOnceOnTheMaster) {
    const ScoringCase& c = GetParam();
    LoadRound(c.Mode, c.Team);
    Disable(1);  // before play: not counted
    StartRound();
    SetLocalScores(c.LocalBefore);
    _game.Sim().Run(0.1f);
    // The order decides the points in the elimination modes. In LastStanding the reports 2, 3, 4
    // are worth 1, 2 and 3 local points and the survivor, seat 1, gets 4. In Race it runs the
    // other way: reports 3, 1, 4 are worth 4, 3 and 2, and seat 2 is left with 1, its own later
    // report changing nothing.
    for (int seat : c.Disabled) {
        Disable(seat);
    }
    // Waits on the client that is not the master, so the end of the round must have travelled
    // there too. The limit is the full round time plus three seconds because rows with fewer than
    // three eliminations end by the clock.
    ASSERT_TRUE(RunUntil([&] { return Find(*_other, "Canvas/Results")->ActiveSelf(); },
                         GameController::RoundTime + 3));
    _game.Sim().Run(1.0f);
    for (App* app : {_master, _other}) {
        SCOPED_TRACE(app->Name());
        EXPECT_FALSE(Controller(*app)->IsGameActive());
        EXPECT_FALSE(Find(*app, "Canvas/EndRound")->ActiveSelf());
        EXPECT_TRUE(Find(*app, "Canvas/Results")->ActiveSelf());
        EXPECT_EQ(Scores(*app, &GameServerSystem::GetPlayerLocalScore), c.Local);
        // In free-for-all by the clock a seat gains one point for each distinct lower local score:
        // 2, 5, 2, 0 gives 1, 2, 1, 0, and four equal scores give nothing. ScoreSurvival follows
        // the same rule, so 7, 7, 7, 1 gives 1, 1, 1, 0.
        EXPECT_EQ(Scores(*app, &GameServerSystem::GetPlayerGlobalScore), c.Global);
        EXPECT_EQ(Scores(*app, &GameServerSystem::GetPlayerLastGlobalScore), c.LastGlobal);
    }
    Disable(2);  // after the stop: not counted
    _game.Sim().Run(1.0f);
    // Read again after the late report: neither an elimination nor a second scoring pass may
    // change the totals once the round is over.
    EXPECT_EQ(Scores(*_master, &GameServerSystem::GetPlayerGlobalScore), c.Global);
}

using GM = GameMode;
using TM = TeamMode;

// In the Teams rows seats 1 and 3 play against 2 and 4: 2, 1, 2, 0 adds up to 4 against 1, so
// seats 1 and 3 gain one each, while 3, 0, 0, 3 is 3 against 3 and gains nothing. In OneAgainstAll
// seat 4 stands alone: two eliminations leave the win with seats 1 to 3, a third hands it to seat
// 4.
INSTANTIATE_TEST_SUITE_P(Modes, ScoringTest,
                         ::testing::Values(ScoringCase{"RankPointsKeepTiesTogether",
                                                       GM::TimeLimit,
                                                       TM::FreeForAll,
                                                       {2, 5, 2, 0},
                                                       {},
                                                       {2, 5, 2, 0},
                                                       {1, 2, 1, 0},
                                                       {1, 2, 1, 0}},
                                           ScoringCase{"AllEqualGainNothing",
                                                       GM::TimeLimit,
                                                       TM::FreeForAll,
                                                       {3, 3, 3, 3},
                                                       {},
                                                       {3, 3, 3, 3},
                                                       {0, 0, 0, 0},
                                                       {0, 0, 0, 0}},
                                           ScoringCase{"LowestAloneGetsZero",
                                                       GM::ScoreSurvival,
                                                       TM::FreeForAll,
                                                       {7, 7, 7, 1},
                                                       {2, 3, 4},
                                                       {7, 7, 7, 1},
                                                       {1, 1, 1, 0},
                                                       {1, 1, 1, 0}},
                                           ScoringCase{"LastStandingSurvivorGetsFourAndThree",
                                                       GM::LastStanding,
                                                       TM::FreeForAll,
                                                       {0, 0, 0, 0},
                                                       {2, 3, 4},
                                                       {4, 1, 2, 3},
                                                       {3, 0, 1, 2},
                                                       {3, 0, 1, 2}},
                                           ScoringCase{"LastStandingSurvivorWithPickupsGetsNoBonus",
                                                       GM::LastStanding,
                                                       TM::FreeForAll,
                                                       {5, 0, 0, 0},
                                                       {2, 3, 4},
                                                       {5, 1, 2, 3},
                                                       {0, 0, 1, 2},
                                                       {0, 0, 1, 2}},
                                           ScoringCase{"RaceFinishersAndAFourthReportIgnored",
                                                       GM::Race,
                                                       TM::FreeForAll,
                                                       {0, 0, 0, 0},
                                                       {3, 1, 4, 2},
                                                       {3, 1, 4, 2},
                                                       {2, 0, 3, 1},
                                                       {2, 0, 3, 1}},
                                           ScoringCase{"TeamsTimeLimitWinnerTakesOneGlobal",
                                                       GM::TimeLimit,
                                                       TM::Teams,
                                                       {2, 1, 2, 0},
                                                       {},
                                                       {2, 1, 2, 0},
                                                       {1, 0, 1, 0},
                                                       {1, 0, 1, 0}},
                                           ScoringCase{"TeamsTimeLimitTieGainsNothing",
                                                       GM::TimeLimit,
                                                       TM::Teams,
                                                       {3, 0, 0, 3},
                                                       {},
                                                       {3, 0, 0, 3},
                                                       {0, 0, 0, 0},
                                                       {0, 0, 0, 0}},
                                           ScoringCase{"OneAgainstAllTwoDisabledTeamOneWins",
                                                       GM::TimeLimitSurvival,
                                                       TM::OneAgainstAll,
                                                       {0, 0, 0, 0},
                                                       {1, 2},
                                                       {1, 1, 1, 0},
                                                       {1, 1, 1, 0},
                                                       {1, 1, 1, 0}},
                                           ScoringCase{"OneAgainstAllThirdDisabledLoneSeatWins",
                                                       GM::TimeLimitSurvival,
                                                       TM::OneAgainstAll,
                                                       {0, 0, 0, 0},
                                                       {1, 2, 3},
                                                       {0, 0, 0, 1},
                                                       {0, 0, 0, 1},
                                                       {0, 0, 0, 1}},
                                           ScoringCase{"FreeForAllSurvivalScoresNothing",
                                                       GM::TimeLimitSurvival,
                                                       TM::FreeForAll,
                                                       {2, 0, 1, 0},
                                                       {1},
                                                       {2, 0, 1, 0},
                                                       {0, 0, 0, 0},
                                                       {0, 0, 0, 0}}),
                         [](const ::testing::TestParamInfo<ScoringCase>& test) {
                             // The name becomes part of the test's name, so it must be unique in
                             // the table and hold just letters, digits or underscores.
                             return test.param.Name;
                         });

// The roster order after free-for-all rank scoring is ascending by local score (stable), and
// only on the master client.
TEST_F(RoundFixture, RankScoringSortsTheMastersRosterOnly) {
    LoadRound(GameMode::TimeLimit, TeamMode::FreeForAll);
    StartRound();
    // Seats 1 and 3 tie on 2, which lets the expected order show that equal scores keep their
    // earlier order.
    SetLocalScores({2, 5, 2, 0});
    ASSERT_TRUE(RunUntil([&] { return Find(*_master, "Canvas/Results")->ActiveSelf(); },
                         GameController::RoundTime + 3));
    auto order = [](App& app) {
        // The player list is reached through a static call, so the scope has to select the client
        // first.
        App::Scope scope(app);
        std::vector<int> seats;
        for (const auto& player : *GameServerSystem::GetPlayersList()) {
            seats.push_back(player->ID);
        }
        return seats;
    };
    // Seat 4 has 0, seats 1 and 3 have 2 and stay in their old order, and seat 2 has 5.
    EXPECT_EQ(order(*_master), (std::vector<int>{4, 1, 3, 2}));
    // Still in seat order here, so a position in the list does not name the same player on both
    // clients; the ID does.
    EXPECT_EQ(order(*_other), (std::vector<int>{1, 2, 3, 4}));
}

}  // namespace
