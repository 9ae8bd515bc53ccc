/*
 * Checks Collider2D::Cast, which sweeps a collider along a direction and writes hits into the
 * caller's array. In the slide tests, DirectMove asks Blocked about up to three steps and passes
 * the first free one to MovePosition, which takes effect at the next Steps call. The other tests
 * call Cast directly and check distances, order, the array limit, the layer matrix and contact at
 * the start.
 */
#include <array>
#include <vector>

#include "tests/physics/PhysicsFixture.h"

namespace {

using ShapeCastTest = PhysicsFixture;

// The hero's direct move: cast along v; if blocked, try the x part alone, then the y part
// alone; move the body by the first free one. Triggers never block.
bool Blocked(const Collider2D& collider, Vector2 v) {
    std::array<RaycastHit2D, 10> hits;
    // Sweeps just the length of the step, so a wall further away does not block. Entries past the
    // returned count are not read.
    int count = collider.Cast(v, v.Magnitude(), hits.data(), static_cast<int>(hits.size()));
    for (int i = 0; i < count; ++i) {
        // Cast reports triggers too, so they are passed over here and the search goes on to a
        // solid hit behind them.
        if (hits[i].Collider != nullptr && !hits[i].Collider->IsTrigger()) {
            return true;
        }
    }
    return false;
}

void DirectMove(Rigidbody2D& body, const Collider2D& collider, Vector2 v) {
    Vector2 p = body.GetTransform().Position().XY();
    // The full step goes first so that a free diagonal is not cut down to one axis. If both single
    // axes are free, x wins; if nothing is free, no move is ordered and the body stays.
    for (Vector2 step : {v, Vector2{v.x, 0.0f}, Vector2{0.0f, v.y}}) {
        if (!Blocked(collider, step)) {
            body.MovePosition(p + step);
            return;
        }
    }
}

struct SlideCase {
    const char* Name;
    std::vector<Vector2> Walls;  // centres of 1 x 1 boxes
    bool TriggerWalls;
    Vector2 Expected;  // hero position after one move by (0.3, -0.3) from the origin
};

class SlideTest : public PhysicsFixture, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(SlideTest, DiagonalMoveSlidesAlongWalls) {
    const SlideCase& c = GetParam();
    for (size_t i = 0; i < c.Walls.size(); ++i) {
        Make("wall" + std::to_string(i), {.Position = c.Walls[i], .Trigger = c.TriggerWalls});
    }
    GameObject& hero = Make("hero", {.Body = BodyType2D::Dynamic});
    DirectMove(*hero.GetComponent<Rigidbody2D>(), *hero.GetComponent<Collider2D>(), {0.3f, -0.3f});
    Steps(1);
    EXPECT_NEAR(PositionOf(hero).x, c.Expected.x, 1e-4f) << c.Name;
    EXPECT_NEAR(PositionOf(hero).y, c.Expected.y, 1e-4f) << c.Name;
}

// The hero is a 1 x 1 box at the origin; walls leave a 0.1 gap.
const Vector2 Floor{0.0f, -1.1f};
const Vector2 RightWall{1.1f, 0.0f};
INSTANTIATE_TEST_SUITE_P(
    Walls, SlideTest,
    ::testing::Values(SlideCase{"free", {}, false, {0.3f, -0.3f}},
                      SlideCase{"floor: slides sideways", {Floor}, false, {0.3f, 0.0f}},
                      SlideCase{"side wall: slides down", {RightWall}, false, {0.0f, -0.3f}},
                      SlideCase{"corner: stays", {Floor, RightWall}, false, {0.0f, 0.0f}},
                      SlideCase{"triggers never block", {Floor, RightWall}, true, {0.3f, -0.3f}}));

struct SurfaceCase {
    const char* Name;
    float CasterRadius;  // 0: a 1 x 1 box
    float TargetRadius;  // 0: a 1 x 1 box
};

class CastSurfaceTest : public PhysicsFixture, public ::testing::WithParamInterface<SurfaceCase> {};

TEST_P(CastSurfaceTest, StopsAtTheTrueSurface) {
    const SurfaceCase& c = GetParam();
    Make("target", {.Position = {3.0f, 0.0f}, .Radius = c.TargetRadius});
    GameObject& caster = Make("caster", {.Radius = c.CasterRadius, .Body = BodyType2D::Dynamic});
    std::array<RaycastHit2D, 4> hits;
    int count = caster.GetComponent<Collider2D>()->Cast({1.0f, 0.0f}, 10.0f, hits.data(), 4);
    ASSERT_EQ(count, 1) << c.Name;
    float casterHalf = c.CasterRadius > 0.0f ? c.CasterRadius : 0.5f;
    float targetHalf = c.TargetRadius > 0.0f ? c.TargetRadius : 0.5f;
    // Box on circle: 3 - 0.5 - 0.7 = 1.8 travelled, with the contact at 3 - 0.7 = 2.3. The normal
    // points back at the caster.
    EXPECT_NEAR(hits[0].Distance, 3.0f - casterHalf - targetHalf, 2e-3f) << c.Name;
    EXPECT_NEAR(hits[0].Point.x, 3.0f - targetHalf, 2e-3f) << c.Name;
    EXPECT_NEAR(hits[0].Normal.x, -1.0f, 1e-3f) << c.Name;
    EXPECT_NEAR(hits[0].Fraction, hits[0].Distance / 10.0f, 1e-5f) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(Shapes, CastSurfaceTest,
                         ::testing::Values(SurfaceCase{"box on box", 0.0f, 0.0f},
                                           SurfaceCase{"circle on box", 0.5f, 0.0f},
                                           SurfaceCase{"box on circle", 0.0f, 0.7f}));

TEST_F(ShapeCastTest, HitsComeNearestFirstIntoABoundedList) {
    Make("far", {.Position = {9.0f, 0.0f}});
    Make("near", {.Position = {3.0f, 0.0f}});
    Make("middle", {.Position = {6.0f, 0.0f}});
    GameObject& caster = Make("caster", {.Body = BodyType2D::Dynamic});
    // A second collider of the caster's own body, on a child, is never a hit.
    GameObject& child = app.GetScene().CreateObject("child", &caster.GetTransform());
    // The child's box covers x from 0.5 to 1.5, right in the path, so it would come first if it
    // counted.
    child.GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    child.AddComponent<BoxCollider2D>();

    std::array<RaycastHit2D, 2> hits;
    // Three walls are in reach but two slots are given: the farthest is dropped and the count is
    // 2.
    int count = caster.GetComponent<Collider2D>()->Cast({1.0f, 0.0f}, 20.0f, hits.data(), 2);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(hits[0].Collider->GetGameObject().Name(), "near");
    EXPECT_EQ(hits[1].Collider->GetGameObject().Name(), "middle");
    EXPECT_NEAR(hits[0].Distance, 2.0f, 2e-3f);
}

TEST_F(ShapeCastTest, LayerMatrixOfTheCasterApplies) {
    PhysicsSettings settings;
    settings.SetCollides(6, 7, false);
    physics.SetSettings(settings);
    Make("block", {.Position = {3.0f, 0.0f}, .Layer = 7});
    Make("wall", {.Position = {6.0f, 0.0f}, .Layer = 0});
    GameObject& caster = Make("caster", {.Body = BodyType2D::Dynamic, .Layer = 6});
    std::array<RaycastHit2D, 4> hits;
    int count = caster.GetComponent<Collider2D>()->Cast({1.0f, 0.0f}, 20.0f, hits.data(), 4);
    // The pair 6, 7 is off, so the block at 3 is passed through and the wall at 6, on layer 0, is
    // the one hit.
    ASSERT_EQ(count, 1);
    EXPECT_EQ(hits[0].Collider->GetGameObject().Name(), "wall");
}

struct StartCase {
    const char* Name;
    Vector2 Other;  // centre of a 1 x 1 box near the caster at the origin
    Vector2 Direction;
    float Distance;
    bool Hit;
};

class CastStartTest : public PhysicsFixture, public ::testing::WithParamInterface<StartCase> {};

TEST_P(CastStartTest, ContactAtTheStart) {
    const StartCase& c = GetParam();
    Make("other", {.Position = c.Other, .Trigger = true});
    GameObject& caster = Make("caster", {.Body = BodyType2D::Kinematic});
    std::array<RaycastHit2D, 5> hits;
    int count = caster.GetComponent<Collider2D>()->Cast(c.Direction, c.Distance, hits.data(), 5);
    ASSERT_EQ(count, c.Hit ? 1 : 0) << c.Name;
    if (c.Hit) {
        EXPECT_EQ(hits[0].Distance, 0.0f) << c.Name;
        EXPECT_TRUE(hits[0].Collider->IsTrigger());
    }
}

// Unit boxes with centres 1 apart just touch. An overlap is hit even when moving away; a mere
// touch is hit when moving in or not moving, and missed when moving away or along, so a collider
// can slide on a surface it touches. At 1.2 there is a gap of 0.2 and no motion to close it.
INSTANTIATE_TEST_SUITE_P(
    Starts, CastStartTest,
    ::testing::Values(StartCase{"overlap, moving away", {0.5f, 0.2f}, {-1.0f, 0.0f}, 2.0f, true},
                      StartCase{"overlap, no motion", {0.5f, 0.2f}, {0.0f, 0.0f}, 0.0f, true},
                      StartCase{"touching, no motion", {1.0f, 0.0f}, {0.0f, 0.0f}, 0.0f, true},
                      StartCase{"touching, moving in", {1.0f, 0.0f}, {1.0f, 0.0f}, 1.0f, true},
                      StartCase{"touching, moving away", {1.0f, 0.0f}, {-1.0f, 0.0f}, 1.0f, false},
                      StartCase{"touching, moving along", {1.0f, 0.0f}, {0.0f, 1.0f}, 1.0f, false},
                      StartCase{"apart, no motion", {1.2f, 0.0f}, {0.0f, 0.0f}, 0.0f, false}));

}  // namespace
