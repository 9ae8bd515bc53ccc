#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "minigames/ObjectsSpawnerArea.h"
#include "platform/physics/Collider2D.h"
#include "tests/minigames/SpawnerFixture.h"

namespace {

constexpr float PipeEps = 1e-3f;

// One pipe pair as a client sees it: the gap's centre, the top pipe's lower edge, the bottom
// pipe's upper edge (both from their colliders) and the route point.
struct PairView {
    Vector2 Centre;
    float TopEdge = 0.0f;
    float BottomEdge = 0.0f;
    Vector2 Route;
};

std::vector<PairView> PipePairs(App& app) {
    std::vector<PairView> pairs;
    for (const auto& object : app.GetScene().Objects()) {
        if (object->Name() != "PipePair" || object->IsDestroyed()) {
            continue;
        }
        Transform& pair = object->GetTransform();
        PairView view;
        view.Centre = pair.Position().XY();
        view.TopEdge =
            pair.Find("Top/Pipe")->GetGameObject().GetComponent<Collider2D>()->Bounds().Min.y;
        view.BottomEdge =
            pair.Find("Bottom/Pipe")->GetGameObject().GetComponent<Collider2D>()->Bounds().Max.y;
        view.Route = pair.Find("RoutePoint")->Position().XY();
        pairs.push_back(view);
    }
    return pairs;
}

struct GapCase {
    float SpawnerX;
    float Gap;
};

void PrintTo(const GapCase& c, std::ostream* out) {
    *out << "x=" << c.SpawnerX;
}

// The pipe pairs of the airplanes game, made by an area spawner set as in its scene (a column
// at the spawner's x, gaps between -2.6 and 2.6 and each within 1.6 of the previous one) while
// the spawner moves right as the scroll carries it.
class PipePairTest : public SpawnerFixture {};

// Each pair stands where the spawner's rule puts it; its pipes leave a gap that narrows from
// 3.6 by 0.0085 per unit of x down to 0.9 (less than a hero's height); the route point lies
// inside the gap, a little below its middle; every client sees the same pairs.
TEST_F(PipePairTest, PairsStandWhereTheSpawnerSaysWithAGapThatNarrowsAlongTheCourse) {
    const GapCase cases[] = {{0, 3.6f},    {7, 3.5405f}, {100, 2.75f}, {200, 1.9f},
                             {300, 1.05f}, {320, 0.9f},  {500, 0.9f}};
    auto& spawner = Make<ObjectsSpawnerArea>("PipeSpawner", 10,
                                             {{"objectNames", {"PipePair"}},
                                              {"_startSpawnPosition", {0, -2.6}},
                                              {"_endSpawnPosition", {0, 2.6}},
                                              {"_maxDistanceBetweenPreviousObjects", {999, 1.6}}});
    for (const GapCase& c : cases) {
        OnMaster([&] {
            spawner.GetTransform().SetPosition({c.SpawnerX, 0.0f, 0.0f});
            return spawner.Spawn();
        });
    }
    Settle();
    const std::vector<PairView> master = PipePairs(*_master);
    const std::vector<PairView> other = PipePairs(*_other);
    ASSERT_EQ(master.size(), std::size(cases));
    ASSERT_EQ(other.size(), master.size());
    float previousY = 0.0f;
    for (size_t i = 0; i < master.size(); ++i) {
        SCOPED_TRACE(::testing::PrintToString(cases[i]));
        const PairView& pair = master[i];
        EXPECT_NEAR(pair.Centre.x, cases[i].SpawnerX, PipeEps);
        EXPECT_GE(pair.Centre.y, -2.6f - PipeEps);
        EXPECT_LE(pair.Centre.y, 2.6f + PipeEps);
        EXPECT_LE(std::abs(pair.Centre.y - previousY), 1.6f + PipeEps);
        previousY = pair.Centre.y;
        EXPECT_NEAR(pair.TopEdge - pair.BottomEdge, cases[i].Gap, PipeEps);
        EXPECT_NEAR(pair.TopEdge + pair.BottomEdge, 2.0f * pair.Centre.y, PipeEps) << "centred";
        EXPECT_NEAR(pair.Route.x, pair.Centre.x, PipeEps);
        EXPECT_LT(pair.Route.y, pair.Centre.y);
        EXPECT_GT(pair.Route.y, pair.BottomEdge);
        EXPECT_NEAR(other[i].Centre.x, pair.Centre.x, PipeEps);
        EXPECT_NEAR(other[i].Centre.y, pair.Centre.y, PipeEps);
        EXPECT_NEAR(other[i].TopEdge, pair.TopEdge, PipeEps);
        EXPECT_NEAR(other[i].BottomEdge, pair.BottomEdge, PipeEps);
    }
}

}  // namespace
