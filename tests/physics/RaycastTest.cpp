/*
 * Checks the ray queries of Physics2D: the nearest hit, all hits in order, and the yes-or-no
 * query, which must agree with the nearest-hit one about filters and ray length. Tests place boxes
 * along a ray and cast straight after creating them, with no step in between. Hits are told apart
 * by object name.
 */
#include "tests/physics/PhysicsFixture.h"

namespace {

using RaycastTest = PhysicsFixture;

// Three walls across the ray's path, made far-first so that creation order is not distance.
class RaycastWalls : public PhysicsFixture {
protected:
    void SetUp() override {
        Make("far", {.Position = {9.0f, 0.0f}});
        Make("near", {.Position = {3.0f, 0.0f}});
        Make("middle", {.Position = {6.0f, 0.0f}});
    }
    // A miss gives "none", so Collider is read only once a hit is known.
    std::string NameOf(const RaycastHit2D& hit) const {
        return hit ? hit.Collider->GetGameObject().Name() : "none";
    }
};

TEST_F(RaycastWalls, ReportsTheNearestHit) {
    RaycastHit2D hit = Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(NameOf(hit), "near");
    // The near wall's centre is at 3 and its half width is 0.5, so its face is at 2.5; a ray of
    // length 2.4 falls short of it.
    EXPECT_NEAR(hit.Point.x, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.Distance, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.Fraction, 2.5f / 20.0f, 1e-5f);
    EXPECT_NEAR(hit.Normal.x, -1.0f, 1e-5f);

    std::vector<RaycastHit2D> all = Physics2D::RaycastAll({0.0f, 0.0f}, {1.0f, 0.0f}, 20.0f);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(NameOf(all[0]), "near");
    EXPECT_EQ(NameOf(all[1]), "middle");
    EXPECT_EQ(NameOf(all[2]), "far");

    EXPECT_FALSE(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 2.4f));   // too short
    EXPECT_FALSE(Physics2D::Raycast({0.0f, 0.0f}, {0.0f, 0.0f}, 20.0f));  // no direction

    EXPECT_TRUE(Physics2D::RayHitsAny({0.0f, 0.0f}, {1.0f, 0.0f}, 20.0f));
    EXPECT_FALSE(Physics2D::RayHitsAny({0.0f, 0.0f}, {1.0f, 0.0f}, 2.4f));
    EXPECT_FALSE(Physics2D::RayHitsAny({0.0f, 0.0f}, {0.0f, 0.0f}, 20.0f));
}

struct SkipCase {
    const char* Name;
    int NearLayer;
    bool NearTrigger;
    uint32_t Mask;
    bool HitTriggers;
    const char* Expected;
};

class RaycastSkipTest : public RaycastWalls, public ::testing::WithParamInterface<SkipCase> {
protected:
    // Replaces the three walls of the base class; its SetUp is not called, so names stay unique.
    void SetUp() override {
        const SkipCase& c = GetParam();
        Make("near", {.Position = {3.0f, 0.0f}, .Layer = c.NearLayer, .Trigger = c.NearTrigger});
        Make("far", {.Position = {9.0f, 0.0f}});
    }
};

TEST_P(RaycastSkipTest, FiltersByMaskTriggerAndIgnoreLayer) {
    const SkipCase& c = GetParam();
    RaycastHit2D hit = Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 20.0f, c.Mask, c.HitTriggers);
    EXPECT_EQ(NameOf(hit), c.Expected) << c.Name;
    // A ray that reaches only the near wall: the any-hit query filters the same way.
    const bool nearExpected = std::string(c.Expected) == "near";
    // The near face is at 2.5 and the far one at 8.5.
    EXPECT_EQ(Physics2D::RayHitsAny({0.0f, 0.0f}, {1.0f, 0.0f}, 5.0f, c.Mask, c.HitTriggers),
              nearExpected)
        << c.Name;
}

// Mask bit n stands for layer n: 1u lets through only layer 0, where the far wall is, and 1u << 6
// only layer 6. The last row sets every mask bit and asks for triggers, yet layer 2 is still
// skipped.
INSTANTIATE_TEST_SUITE_P(
    Filters, RaycastSkipTest,
    ::testing::Values(
        SkipCase{"plain", 0, false, PhysicsSettings::DefaultRaycastLayers, false, "near"},
        SkipCase{"masked out", 6, false, 1u, false, "far"},
        SkipCase{"in mask", 6, false, 1u << 6, false, "near"},
        SkipCase{"trigger skipped", 0, true, PhysicsSettings::DefaultRaycastLayers, false, "far"},
        SkipCase{"trigger asked for", 0, true, PhysicsSettings::DefaultRaycastLayers, true, "near"},
        SkipCase{"ignore-raycast layer", 2, false, ~0u, true, "far"}));

TEST_F(RaycastTest, RayFromInsideSkipsTheColliderItStartsIn) {
    Make("hero", {.Position = {0.0f, 1.0f}, .Body = BodyType2D::Dynamic});
    // The ground's top is at -0.1 + 0.5 = 0.4, a distance of 0.6 from the ray's start. The hero's
    // bottom is at 0.5, so the 0.45 ray ends at 0.55, still inside the hero.
    Make("ground", {.Position = {0.0f, -0.1f}, .Size = {4.0f, 1.0f}});
    // A ground probe from the hero's centre: its own box is not reported, the ground is.
    RaycastHit2D hit = Physics2D::Raycast({0.0f, 1.0f}, {0.0f, -1.0f}, 0.2f + 1.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.Collider->GetGameObject().Name(), "ground");
    EXPECT_TRUE(Physics2D::RayHitsAny({0.0f, 1.0f}, {0.0f, -1.0f}, 0.2f + 1.0f));
    EXPECT_FALSE(Physics2D::RayHitsAny({0.0f, 1.0f}, {0.0f, -1.0f}, 0.45f));  // own box only
}

}  // namespace
