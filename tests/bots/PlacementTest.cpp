/*
 * Checks how the spawner turns a list of seats with their teams into positions. The fixture fills
 * a scene with named points, the parameterised test sets the spawner's fields from JSON, and the
 * result is compared with the expected positions, the saved positions and the logged errors.
 * Points in each list have coordinates of their own, so a position shows which point was taken. A
 * separate test reads a seat without any placement.
 */
#include <gtest/gtest.h>

#include <map>

#include "heroes/PlayersSpawner.h"
#include "platform/engine/App.h"
#include "tests/support/FieldSetter.h"
#include "tests/support/LogCapture.h"

namespace {

using Positions = std::map<int, Vector3>;
using nlohmann::json;

const json GeneralPoints = json::array({"G1", "G2", "G3", "G4"});
const json Team1Points = json::array({"A1", "A2", "A3"});
const json Team2Points = json::array({"B1", "B2", "B3"});
// Pairs of seat and team; team 0 in all seats makes a game without teams, which is what lets the
// general points be used.
const SeatTeams FreeForAll{{1, 0}, {2, 0}, {3, 0}, {4, 0}};
const SeatTeams TwoTeams{{1, 1}, {2, 2}, {3, 1}, {4, 2}};
// Seat 2 is listed first because points are handed out in list order, not by seat number.
const SeatTeams OneAgainstAll{{2, 2}, {1, 1}, {3, 1}, {4, 1}};

// The fallback line of the cases: x from -6 to 6, y from 2 to -1.
Vector3 OnLine(float t) {
    // At t = 0.33 this gives x = -6 + 3.96 = -2.04 and y = 2 - 0.99 = 1.01.
    return {-6.0f + 12.0f * t, 2.0f - 3.0f * t, 0.0f};
}

struct PlacementCase {
    const char* Name;
    json Lists;  // the spawner's point lists, by field name
    SeatTeams Seats;
    // Seats that must stay unplaced are left out here; the size comparison in the test then fails
    // if the spawner places them after all.
    Positions Expected;
    std::vector<std::string> Errors;  // a part of each error logged, in order
};

class PlacementTest : public ::testing::TestWithParam<PlacementCase> {
protected:
    PlacementTest() : _scope(app) {
        Scene& scene = app.GetScene();
        // The G points lie on y = 0, the A points at negative x on y = 1 and the B points at
        // positive x on y = -1, so a mix-up of lists changes the coordinates.
        for (int i = 1; i <= 4; ++i) {
            Point(scene, "G" + std::to_string(i), {static_cast<float>(i), 0.0f, 0.0f});
        }
        for (int i = 1; i <= 3; ++i) {
            Point(scene, "A" + std::to_string(i), {-static_cast<float>(i), 1.0f, 0.0f});
            Point(scene, "B" + std::to_string(i), {static_cast<float>(i), -1.0f, 0.0f});
        }
    }

    static void Point(Scene& scene, const std::string& name, Vector3 position) {
        scene.CreateObject(name).GetTransform().SetPosition(position);
    }

    App app{App::Options{"placement", 1}};

private:
    // Declared after the app so that it is built after it and destroyed before it.
    App::Scope _scope;
};

TEST_P(PlacementTest, PlacesEverySeatByPointsTeamPointsOrTheLine) {
    const PlacementCase& c = GetParam();
    auto& spawner = app.GetScene().CreateObject("Spawner").AddComponent<PlayersSpawner>();
    // The parameter is const, so the ranges are added to a copy. They are set in every case, which
    // proves that usable points win over the line.
    json fields = c.Lists;
    fields["_spawnPositionsRangeX"] = {-6.0f, 6.0f};
    fields["_spawnPositionsRangeY"] = {2.0f, -1.0f};
    SetFields(spawner, fields);

    // Capturing starts after the fields are set, so the list holds what the placement itself logs.
    LogCapture log;
    const Positions positions = spawner.CalculatePlayerPositions(c.Seats);
    EXPECT_THAT(log.Errors(), ErrorsAre(c.Errors));
    ASSERT_EQ(positions.size(), c.Expected.size());
    for (const auto& [seat, wanted] : c.Expected) {
        // Stops the test before at() would throw for a missing seat.
        ASSERT_TRUE(positions.count(seat)) << "seat " << seat;
        EXPECT_NEAR(positions.at(seat).x, wanted.x, 1e-4f) << "seat " << seat;
        EXPECT_NEAR(positions.at(seat).y, wanted.y, 1e-4f) << "seat " << seat;
        EXPECT_EQ(spawner.GetSavedPosition(seat), positions.at(seat));
    }
}

// Four seats on the line use steps of 0.33, so the last one stands at t = 0.99, or (5.88, -0.97),
// just short of the end. In the one-against-all case seat 2 takes B1, while seats 1, 3 and 4 take
// A1, A2 and A3 in turn.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlacementTest,
    ::testing::Values(
        PlacementCase{"FreeForAllTakesThePointsInMapOrder",
                      {{"_spawnPoints", GeneralPoints}},
                      {{3, 0}, {1, 0}, {4, 0}, {2, 0}},
                      {{3, {1, 0}}, {1, {2, 0}}, {4, {3, 0}}, {2, {4, 0}}},
                      {}},
        PlacementCase{
            "NoPointsSpreadAlongTheLineWhateverTheTeams",
            json::object(),
            TwoTeams,
            {{1, OnLine(0.0f)}, {2, OnLine(0.33f)}, {3, OnLine(0.66f)}, {4, OnLine(0.99f)}},
            {}},
        PlacementCase{
            "ThreeGeneralPointsAreNotUsable",
            {{"_spawnPoints", json::array({"G1", "G2", "G3"})}},
            FreeForAll,
            {{1, OnLine(0.0f)}, {2, OnLine(0.33f)}, {3, OnLine(0.66f)}, {4, OnLine(0.99f)}},
            {}},
        PlacementCase{"TwoTeamsAlternateTheirLists",
                      {{"_team1SpawnPoints", Team1Points}, {"_team2SpawnPoints", Team2Points}},
                      TwoTeams,
                      {{1, {-1, 1}}, {2, {1, -1}}, {3, {-2, 1}}, {4, {2, -1}}},
                      {}},
        PlacementCase{"OneAgainstAllTakesTheFirstTeamTwoPoint",
                      {{"_team1SpawnPoints", Team1Points}, {"_team2SpawnPoints", Team2Points}},
                      OneAgainstAll,
                      {{2, {1, -1}}, {1, {-1, 1}}, {3, {-2, 1}}, {4, {-3, 1}}},
                      {}},
        PlacementCase{"TeamGameWithoutTeamPointsPlacesNobody",
                      {{"_spawnPoints", GeneralPoints}},
                      TwoTeams,
                      {},
                      std::vector<std::string>(4, "Team game has no team spawn points")},
        PlacementCase{"ShortTeamListLeavesTheRestUnplaced",
                      {{"_team1SpawnPoints", json::array({"A1"})},
                       {"_team2SpawnPoints", json::array({"B1"})}},
                      OneAgainstAll,
                      {{2, {1, -1}}, {1, {-1, 1}}},
                      {"_team1SpawnPoints has no point #2", "_team1SpawnPoints has no point #3"}}),
    [](const auto& param) { return std::string(param.param.Name); });

// No placement has run here, so the lookup has to fall back to zero and report the seat instead of
// failing.
TEST(PlacementEdgeTest, UnplacedSeatReadsAsZeroWithAnError) {
    App app{App::Options{"placement", 1}};
    App::Scope scope(app);
    auto& spawner = app.GetScene().CreateObject("Spawner").AddComponent<PlayersSpawner>();
    LogCapture log;
    EXPECT_EQ(spawner.GetSavedPosition(3), Vector3::Zero());
    EXPECT_THAT(log.Errors(), ErrorsAre({"seat 3 was never placed"}));
}

}  // namespace
