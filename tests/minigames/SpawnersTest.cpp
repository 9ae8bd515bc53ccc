/*
 * Checks where the object spawners place what they create, how many objects one call makes and
 * which clients receive them. The tests build a spawner on both clients with Make, call Spawn on
 * the master's copy inside its App scope, and read the results back from the scenes through Stars.
 * What the other client holds is read only after Settle has let the simulation run. Positions are
 * random, so most checks are bounds or rules between neighbouring objects, replayed in creation
 * order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>
#include <string>

#include "minigames/ObjectsSpawnerArea.h"
#include "minigames/ObjectsSpawnerPoints.h"
#include "minigames/ObjectsSpawnerScreenSides.h"
#include "minigames/ObjectsSpawnerTwoStatesPoints.h"
#include "minigames/TwoStatesSpawnPoint.h"
#include "platform/engine/Log.h"
#include "platform/services/FeedbackEffects.h"
#include "platform/services/FeedbackPlayer.h"
#include "tests/minigames/SpawnerFixture.h"

namespace {

// Slack for float rounding in positions, in world units.
constexpr float Eps = 1e-4f;

struct AreaCase {
    const char* Name;
    Vector3 SpawnerPosition;
    Vector2 Start;
    Vector2 End;
    Vector2 Step;      // zero: the default step
    Vector3 Previous;  // the start value of the previous position
    int CountAtOnce;
    int Calls;
};

void PrintTo(const AreaCase& c, std::ostream* out) {
    *out << c.Name;
}

// A plain TEST_F below shares this class; it has no parameter, so it must not call GetParam.
class AreaSpawnerTest : public SpawnerFixture, public ::testing::WithParamInterface<AreaCase> {};

// Every object lies in the rectangle (moved by the spawner's position) within one step of the
// previous object; where the previous object lies farther than a step outside, the bounds
// cross and the object falls between the rectangle's edge and one step nearer than the
// previous one. The first object is measured from the start value of the previous position,
// not from the spawner.
TEST_P(AreaSpawnerTest, EachObjectStaysInTheRectangleAndWithinAStepOfThePreviousOne) {
    const AreaCase& c = GetParam();
    nlohmann::json fields = {{"objectNames", {"Star"}},
                             {"_objectsCountToSpawnAtOnce", c.CountAtOnce},
                             {"_startSpawnPosition", {c.Start.x, c.Start.y}},
                             {"_endSpawnPosition", {c.End.x, c.End.y}},
                             {"_previosSpawnPosition", {c.Previous.x, c.Previous.y, c.Previous.z}}};
    // The x step alone decides whether the field is set, so a case that gives a step needs a
    // nonzero x.
    if (c.Step.x != 0.0f) {
        fields["_maxDistanceBetweenPreviousObjects"] = {c.Step.x, c.Step.y};
    }
    auto& spawner = Make<ObjectsSpawnerArea>("Spawner", 10, fields, c.SpawnerPosition);
    for (int call = 0; call < c.Calls; ++call) {
        GameObject* last = OnMaster([&] { return spawner.Spawn(); });
        // Spawn returns an object exactly when the count at once is positive.
        EXPECT_EQ(last == nullptr, c.CountAtOnce <= 0);
    }
    const auto stars = Stars(*_master);
    ASSERT_EQ(stars.size(), static_cast<size_t>(std::max(0, c.CountAtOnce) * c.Calls));
    // With the field left unset a step of 999 is expected, far wider than these rectangles, so
    // only the rectangle limits the position.
    const Vector2 step = c.Step.x != 0.0f ? c.Step : Vector2{999.0f, 999.0f};
    const Vector2 lower{c.Start.x + c.SpawnerPosition.x, c.Start.y + c.SpawnerPosition.y};
    const Vector2 upper{c.End.x + c.SpawnerPosition.x, c.End.y + c.SpawnerPosition.y};
    Vector3 previous = c.Previous;
    for (GameObject* star : stars) {
        const Vector3 at = star->GetTransform().Position();
        // For a previous object at x = 8, a step of 1 and a rectangle from -1 to 1, xa = max(-1,
        // 7) = 7 and xb = min(1, 9) = 1. The bounds have crossed, so the object may lie anywhere
        // from 1 to 7, which is why the checks below sort the two bounds first. Each axis crosses
        // or not on its own.
        const float xa = std::max(lower.x, previous.x - step.x);
        const float xb = std::min(upper.x, previous.x + step.x);
        const float ya = std::max(lower.y, previous.y - step.y);
        const float yb = std::min(upper.y, previous.y + step.y);
        EXPECT_GE(at.x, std::min(xa, xb) - Eps);
        EXPECT_LE(at.x, std::max(xa, xb) + Eps);
        EXPECT_GE(at.y, std::min(ya, yb) - Eps);
        EXPECT_LE(at.y, std::max(ya, yb) + Eps);
        // The step limit holds only while the bounds have not crossed. In the crossed case above,
        // the object may jump 7 units, from 8 to 1.
        if (xa <= xb) {
            EXPECT_LE(std::abs(at.x - previous.x), step.x + Eps);
        }
        if (ya <= yb) {
            EXPECT_LE(std::abs(at.y - previous.y), step.y + Eps);
        }
        previous = at;
    }
    // The other client gets its copies only as the simulation runs.
    Settle();
    EXPECT_EQ(Stars(*_other).size(), stars.size()) << "objects are network-instantiated";
}

// In the last case the rectangle spans x from 19 to 21 while the previous position starts at 0
// with a step of 2. The first object therefore has to fall between 2 and 19; measured from the
// spawner at 20 it would have landed between 19 and 21.
INSTANTIATE_TEST_SUITE_P(
    Placement, AreaSpawnerTest,
    ::testing::Values(
        AreaCase{"DefaultStepIsUniformInTheRectangle", {}, {-3, -2}, {3, 2}, {}, {}, 1, 30},
        AreaCase{"SmallStepsWanderInside", {}, {-5, -5}, {5, 5}, {0.5f, 0.5f}, {}, 1, 30},
        AreaCase{"SeveralAtOnce", {}, {-5, -5}, {5, 5}, {1, 1}, {}, 3, 5},
        AreaCase{"CountZeroCreatesNothing", {}, {-5, -5}, {5, 5}, {}, {}, 0, 3},
        AreaCase{"FarPreviousWalksBackByAStep", {}, {-1, -1}, {1, 1}, {1, 1}, {8, -6, 0}, 1, 12},
        AreaCase{"FirstObjectMeasuredFromTheOriginNotTheSpawner",
                 {20, 0, 0},
                 {-1, -1},
                 {1, 1},
                 {2, 2},
                 {},
                 1,
                 15}),
    [](const auto& param) { return std::string(param.param.Name); });

// Far outside, each object comes at least one step nearer and never passes the rectangle's
// near edge, so the objects reach the area and then stay in it.
TEST_F(AreaSpawnerTest, FarPreviousApproachesTheAreaMonotonically) {
    auto& spawner = Make<ObjectsSpawnerArea>("Spawner", 10,
                                             {{"objectNames", {"Star"}},
                                              {"_startSpawnPosition", {-1, -1}},
                                              {"_endSpawnPosition", {1, 1}},
                                              {"_maxDistanceBetweenPreviousObjects", {1, 1}},
                                              {"_previosSpawnPosition", {8, 0, 0}}});
    // Ten calls are enough even at the slowest pace of one unit per object: 8, 7, 6, 5, 4, 3, 2, 1
    // reaches the edge with the seventh.
    for (int call = 0; call < 10; ++call) {
        OnMaster([&] { return spawner.Spawn(); });
    }
    float x = 8.0f;
    for (GameObject* star : Stars(*_master)) {
        const float at = star->GetTransform().Position().x;
        // 2 is the near edge plus one step. Beyond it the bounds cross and the object has to
        // approach; from there on the usual step limit applies.
        if (x > 2.0f) {
            EXPECT_LE(at, x - 1.0f + Eps) << "at least one step nearer";
            EXPECT_GE(at, 1.0f - Eps) << "never past the near edge";
        } else {
            EXPECT_LE(std::abs(at - x), 1.0f + Eps);
        }
        x = at;
    }
    EXPECT_LE(x, 1.0f + Eps) << "the area is reached within the ten objects";
    EXPECT_GE(x, -1.0f - Eps);
}

// ObjectsPerCall is the expected number, which differs from CountAtOnce where there is a single
// point.
struct PointsCase {
    const char* Name;
    int Points;
    int CountAtOnce;
    int Calls;
    size_t ObjectsPerCall;
};

void PrintTo(const PointsCase& c, std::ostream* out) {
    *out << c.Name;
}

class PointsSpawnerTest : public SpawnerFixture, public ::testing::WithParamInterface<PointsCase> {
protected:
    // The index of the child point a star stands on.
    static int PointOf(GameObject& star) {
        // The tests place point number n at x = n, so the rounded x identifies the point, counting
        // from 1.
        return static_cast<int>(std::lround(star.GetTransform().Position().x));
    }
};

// No call reuses a point of the previous call; one point takes every call, one object each.
TEST_P(PointsSpawnerTest, NoPointIsUsedTwiceInARow) {
    const PointsCase& c = GetParam();
    std::vector<Vector3> points;
    nlohmann::json paths = nlohmann::json::array();
    for (int i = 0; i < c.Points; ++i) {
        points.push_back({static_cast<float>(i + 1), 0, 0});
        // The path has to match the child names that Make hands out, P1 upwards, under the
        // spawner's own name.
        paths.push_back("Spawner/P" + std::to_string(i + 1));
    }
    auto& spawner = Make<ObjectsSpawnerPoints>("Spawner", 10,
                                               {{"objectNames", {"Star"}},
                                                {"_objectsCountToSpawnAtOnce", c.CountAtOnce},
                                                {"_points", paths}},
                                               {}, points);
    std::set<int> previous;
    for (int call = 0; call < c.Calls; ++call) {
        // Stars lists objects in creation order, so those from this index on belong to the current
        // call.
        const size_t before = Stars(*_master).size();
        GameObject* last = OnMaster([&] { return spawner.Spawn(); });
        const auto stars = Stars(*_master);
        ASSERT_EQ(stars.size() - before, c.ObjectsPerCall) << "call " << call;
        EXPECT_EQ(last, c.ObjectsPerCall > 0 ? stars.back() : nullptr);
        std::set<int> used;
        for (size_t i = before; i < stars.size(); ++i) {
            used.insert(PointOf(*stars[i]));
        }
        // A set drops repeats, so its size falls short if two objects share a point.
        EXPECT_EQ(used.size(), c.ObjectsPerCall) << "distinct points within a call";
        // A lone point is exempt, because it has to be reused by each call.
        if (c.Points > 1) {
            for (int point : used) {
                EXPECT_EQ(previous.count(point), 0u) << "point " << point << " on call " << call;
            }
        }
        // Replaced rather than extended: only the points of the call just before are barred, and
        // older ones may come up again.
        previous = used;
    }
    Settle();
    EXPECT_EQ(Stars(*_other).size(), Stars(*_master).size());
}

// Six points with three at once is the tightest case that never skips: each call leaves exactly
// the three free points that the next one needs. A single point yields one object even with a
// count of three.
INSTANTIATE_TEST_SUITE_P(Placement, PointsSpawnerTest,
                         ::testing::Values(PointsCase{"TwoPointsAlternate", 2, 1, 10, 1},
                                           PointsCase{"ThreePointsOneAtOnce", 3, 1, 30, 1},
                                           PointsCase{"SixPointsThreeAtOnce", 6, 3, 10, 3},
                                           PointsCase{"OnePointWhateverTheCount", 1, 3, 5, 1},
                                           PointsCase{"CountZero", 3, 0, 3, 0},
                                           PointsCase{"TooFewFreePointsSkips", 3, 2, 1, 2}),
                         [](const auto& param) { return std::string(param.param.Name); });

TEST_F(PointsSpawnerTest, TwoPointsStrictlyAlternateAndMoreThanFreeIsSkipped) {
    // The count at once is left unset; six calls giving six stars show that it defaults to one.
    auto& spawner = Make<ObjectsSpawnerPoints>(
        "Spawner", 10, {{"objectNames", {"Star"}}, {"_points", {"Spawner/P1", "Spawner/P2"}}}, {},
        {{1, 0, 0}, {2, 0, 0}});
    for (int call = 0; call < 6; ++call) {
        OnMaster([&] { return spawner.Spawn(); });
    }
    const auto stars = Stars(*_master);
    ASSERT_EQ(stars.size(), 6u);
    for (size_t i = 1; i < stars.size(); ++i) {
        EXPECT_NE(PointOf(*stars[i]), PointOf(*stars[i - 1]));
    }

    // Three points, two at once: the second call has only one free point and is skipped.
    auto& pairs = Make<ObjectsSpawnerPoints>("Pairs", 11,
                                             {{"objectNames", {"Star"}},
                                              {"_objectsCountToSpawnAtOnce", 2},
                                              {"_points", {"Pairs/P1", "Pairs/P2", "Pairs/P3"}}},
                                             {}, {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    // Declared before the capture, so it outlives the callback that writes to it.
    std::vector<std::string> errors;
    Log::Capture capture([&](std::string_view level, std::string_view message) {
        if (level == "error") {
            errors.emplace_back(message);
        }
    });
    // The first call takes two of the three points. The second finds one free where it needs two,
    // so it creates nothing and logs one error. Having used no point itself, it bars none, and the
    // third call succeeds.
    EXPECT_NE(OnMaster([&] { return pairs.Spawn(); }), nullptr);
    EXPECT_EQ(OnMaster([&] { return pairs.Spawn(); }), nullptr);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_NE(OnMaster([&] { return pairs.Spawn(); }), nullptr) << "every point is free again";
}

TEST_F(PointsSpawnerTest, NoPointsLogsAndSpawnsNothing) {
    auto& spawner = Make<ObjectsSpawnerPoints>("Spawner", 10, {{"objectNames", {"Star"}}});
    std::vector<std::string> errors;
    Log::Capture capture([&](std::string_view level, std::string_view message) {
        if (level == "error") {
            errors.emplace_back(message);
        }
    });
    EXPECT_EQ(OnMaster([&] { return spawner.Spawn(); }), nullptr);
    // Asserted rather than expected, because the next line reads the first element.
    ASSERT_EQ(errors.size(), 1u);
    // Only the end is compared, so the log line may carry other text in front.
    EXPECT_TRUE(errors[0].ends_with("No points to spawn")) << errors[0];
    EXPECT_TRUE(Stars(*_master).empty());
}

// Each chosen two-state point plays its effect on every client; the spawner creates nothing
// and never reuses a point of its previous call.
TEST_F(SpawnerFixture, TwoStatePointsPlayTheirEffectOnEveryClient) {
    std::vector<std::string> paths;
    for (int i = 1; i <= 3; ++i) {
        const std::string name = "Point" + std::to_string(i);
        // View ids 21 to 23 keep the points apart from each other and from the spawner's 10.
        Make<TwoStatesSpawnPoint>(name, 20 + i, nlohmann::json::object());
        for (App* app : {_master, _other}) {
            App::Scope scope(*app);
            // Make adds the component only to the point itself, so the child that holds the effect
            // is created by hand on each client. Each point gets its own effect name, by which the
            // recorded plays tell the points apart.
            GameObject& strike =
                app->GetScene().CreateObject("Strike", &app->GetScene().Find(name)->GetTransform());
            strike.AddComponent<FeedbackPlayer>().SetEffect("strike-" + std::to_string(i));
        }
        paths.push_back(name);
    }
    auto& spawner = Make<ObjectsSpawnerTwoStatesPoints>(
        "Spawner", 10, {{"objectNames", {"Star"}}, {"_points", paths}});
    for (int call = 0; call < 8; ++call) {
        EXPECT_EQ(OnMaster([&] { return spawner.Spawn(); }), nullptr);
        // Settling after each call lets one play reach the other client before the next is sent,
        // so both recordings can be compared in call order.
        Settle();
    }
    for (App* app : {_master, _other}) {
        // The cast is unchecked and relies on the simulated clients using the recording backend.
        auto& backend = static_cast<RecordingFeedbackBackend&>(FeedbackEffects::Of(*app).Backend());
        const auto& plays = backend.Plays();
        ASSERT_EQ(plays.size(), 8u) << app->Name();
        for (size_t i = 1; i < plays.size(); ++i) {
            // Effect names are unique per point, so two equal neighbours would mean that a point
            // was used twice in a row.
            EXPECT_NE(plays[i].Effect, plays[i - 1].Effect);
        }
    }
    // An object name is set on the spawner, yet no star may appear.
    EXPECT_TRUE(Stars(*_master).empty());
}

struct SidesCase {
    const char* Name;
    bool Left, Right, Top, Bottom;
};

void PrintTo(const SidesCase& c, std::ostream* out) {
    *out << c.Name;
}

class ScreenSidesTest : public SpawnerFixture, public ::testing::WithParamInterface<SidesCase> {};

// Each object stands on a segment of an allowed edge, turned so its up axis points inward.
TEST_P(ScreenSidesTest, ObjectsStartOnAnAllowedEdgeFacingInward) {
    const SidesCase& c = GetParam();
    // The count of three is set on purpose: the test expects it to have no influence and one
    // object to come from each call.
    auto& spawner = Make<ObjectsSpawnerScreenSides>("Spawner", 10,
                                                    {{"objectNames", {"Star"}},
                                                     {"_objectsCountToSpawnAtOnce", 3},
                                                     {"_left", c.Left},
                                                     {"_right", c.Right},
                                                     {"_top", c.Top},
                                                     {"_bottom", c.Bottom}});
    std::set<int> sides;
    for (int call = 0; call < 40; ++call) {
        ASSERT_NE(OnMaster([&] { return spawner.Spawn(); }), nullptr);
    }
    const auto stars = Stars(*_master);
    ASSERT_EQ(stars.size(), 40u) << "one object per call, whatever the count at once";
    for (GameObject* star : stars) {
        const Vector3 at = star->GetTransform().Position();
        // Folded into -180 to 180. Half a turn may come out with either sign, so the top edge
        // compares the absolute value.
        const float angle = std::remainder(star->GetTransform().Rotation(), 360.0f);
        const Vector2 up = star->GetTransform().Up();
        // The edges are told apart by position: x = -12 or 12 for left and right, y = 7 or -7 for
        // top and bottom. They can't be confused, since the side segments run only from y = -1.6
        // to 2 and the others stay within 7 of the centre in x.
        if (std::abs(at.x + 12.0f) < Eps) {
            EXPECT_TRUE(c.Left);
            EXPECT_GE(at.y, -1.6f - Eps);
            EXPECT_LE(at.y, 2.0f + Eps);
            EXPECT_NEAR(angle, -90.0f, 0.01f);
            sides.insert(0);
        } else if (std::abs(at.x - 12.0f) < Eps) {
            EXPECT_TRUE(c.Right);
            EXPECT_GE(at.y, -1.6f - Eps);
            EXPECT_LE(at.y, 2.0f + Eps);
            EXPECT_NEAR(angle, 90.0f, 0.01f);
            sides.insert(1);
        } else if (std::abs(at.y - 7.0f) < Eps) {
            EXPECT_TRUE(c.Top);
            EXPECT_LE(std::abs(at.x), 7.0f + Eps);
            EXPECT_NEAR(std::abs(angle), 180.0f, 0.01f);
            sides.insert(2);
        } else {
            EXPECT_NEAR(at.y, -7.0f, Eps);
            EXPECT_TRUE(c.Bottom);
            EXPECT_LE(std::abs(at.x), 7.0f + Eps);
            EXPECT_NEAR(angle, 0.0f, 0.01f);
            sides.insert(3);
        }
        // The position seen from the origin points outward, so an up axis turned inward gives a
        // negative product. On the left edge at (-12, 2) with up (1, 0) it is -12.
        EXPECT_LT(Vector2::Dot(up, at.XY()), 0.0f) << "up points into the screen";
    }
    // Each flag adds as 0 or 1. If the four edges are drawn evenly, the chance that 40 calls miss
    // one of them is about 4 * 0.75^40, or 0.00004.
    const size_t allowed = static_cast<size_t>(c.Left + c.Right + c.Top + c.Bottom);
    EXPECT_EQ(sides.size(), allowed) << "every allowed edge is drawn in 40 calls";
}

INSTANTIATE_TEST_SUITE_P(Placement, ScreenSidesTest,
                         ::testing::Values(SidesCase{"TopOnly", false, false, true, false},
                                           SidesCase{"LeftOnly", true, false, false, false},
                                           SidesCase{"RightOnly", false, true, false, false},
                                           SidesCase{"BottomOnly", false, false, false, true},
                                           SidesCase{"AllFour", true, true, true, true}),
                         [](const auto& param) { return std::string(param.param.Name); });

TEST_F(ScreenSidesTest, NoSideSetSpawnsNothing) {
    // None of the four flags is given, so this also pins that they are off by default.
    auto& spawner = Make<ObjectsSpawnerScreenSides>("Spawner", 10, {{"objectNames", {"Star"}}});
    EXPECT_EQ(OnMaster([&] { return spawner.Spawn(); }), nullptr);
    EXPECT_TRUE(Stars(*_master).empty());
}

// With local copies asked for, every client holds a plain local object under its own parent;
// the master's copy of a network-instantiated object is parented on the master only.
TEST_F(SpawnerFixture, LocalCopiesAreMadeOnEveryClientUnderTheirOwnParent) {
    // The identity serves only as the component that Make requires; view id 0 keeps Make from
    // adding a second one.
    Make<NetworkIdentity>("Holder", 0, nlohmann::json::object());
    auto& spawner = Make<ObjectsSpawnerArea>("Spawner", 10,
                                             {{"objectNames", {"Star"}},
                                              {"_callSpawnOnOtherClients", true},
                                              {"_parent", "Holder"},
                                              {"_startSpawnPosition", {-1, -1}},
                                              {"_endSpawnPosition", {1, 1}}});
    GameObject* made = OnMaster([&] { return spawner.Spawn(); });
    ASSERT_NE(made, nullptr);
    Settle();
    for (App* app : {_master, _other}) {
        const auto stars = Stars(*app);
        ASSERT_EQ(stars.size(), 1u) << app->Name();
        // Each client's star is compared with the holder of its own scene, since the two scenes
        // have separate objects.
        EXPECT_EQ(stars[0]->GetTransform().Parent(),
                  &app->GetScene().Find("Holder")->GetTransform());
        EXPECT_EQ(stars[0]->GetComponent<NetworkIdentity>()->ViewId(), 0) << "a plain local copy";
    }
    // The copies have to agree on the position. If each client drew its own place in the
    // rectangle, they would match only by chance.
    EXPECT_NEAR((Stars(*_other)[0]->GetTransform().Position() - made->GetTransform().Position())
                    .Magnitude(),
                0.0f, Eps);

    // The same setup without the flag for local copies, and under a view id of its own because the
    // first spawner still exists.
    auto& networked = Make<ObjectsSpawnerArea>("Networked", 11,
                                               {{"objectNames", {"Star"}},
                                                {"_parent", "Holder"},
                                                {"_startSpawnPosition", {-1, -1}},
                                                {"_endSpawnPosition", {1, 1}}});
    GameObject* shared = OnMaster([&] { return networked.Spawn(); });
    ASSERT_NE(shared, nullptr);
    Settle();
    EXPECT_EQ(shared->GetTransform().Parent(), &_master->GetScene().Find("Holder")->GetTransform());
    const auto others = Stars(*_other);
    // The first star is the local copy from above, so the networked one is at index 1.
    ASSERT_EQ(others.size(), 2u);
    EXPECT_EQ(others[1]->GetTransform().Parent(), nullptr);
}

}  // namespace
