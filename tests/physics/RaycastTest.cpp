#include <cmath>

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
    std::string NameOf(const RaycastHit2D& hit) const {
        return hit ? hit.Collider->GetGameObject().Name() : "none";
    }
};

TEST_F(RaycastWalls, ReportsTheNearestHit) {
    RaycastHit2D hit = Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(NameOf(hit), "near");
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
    EXPECT_EQ(Physics2D::RayHitsAny({0.0f, 0.0f}, {1.0f, 0.0f}, 5.0f, c.Mask, c.HitTriggers),
              nearExpected)
        << c.Name;
}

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
    Make("ground", {.Position = {0.0f, -0.1f}, .Size = {4.0f, 1.0f}});
    // A ground probe from the hero's centre: its own box is not reported, the ground is.
    RaycastHit2D hit = Physics2D::Raycast({0.0f, 1.0f}, {0.0f, -1.0f}, 0.2f + 1.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.Collider->GetGameObject().Name(), "ground");
    EXPECT_TRUE(Physics2D::RayHitsAny({0.0f, 1.0f}, {0.0f, -1.0f}, 0.2f + 1.0f));
    EXPECT_FALSE(Physics2D::RayHitsAny({0.0f, 1.0f}, {0.0f, -1.0f}, 0.45f));  // own box only
}

// Rays in every direction and of several lengths from one point, among boxes and circles at
// several distances (one holding the point, a trigger, one on the ignore-raycast layer, one on
// another layer): the colliders found near the point answer each ray as the world does.
TEST_F(RaycastTest, NearbyCollidersAnswerEveryRayAsTheWorld) {
    Make("holds the origin", {.Position = {0.2f, -0.1f}, .Size = {1.0f, 1.0f}});
    Make("wall", {.Position = {2.0f, 0.5f}, .Size = {0.3f, 3.0f}});
    Make("ground", {.Position = {0.0f, -2.5f}, .Size = {8.0f, 0.5f}});
    Make("ball", {.Position = {-1.5f, 1.5f}, .Radius = 0.4f});
    Make("far ball", {.Position = {-7.0f, 0.0f}, .Radius = 1.0f});
    Make("trigger", {.Position = {0.0f, 2.0f}, .Size = {1.0f, 0.5f}, .Trigger = true});
    Make("ignored", {.Position = {-2.0f, -1.0f}, .Layer = 2});
    Make("other layer", {.Position = {1.5f, -1.5f}, .Radius = 0.3f, .Layer = 6});
    Steps(1);
    const Vector2 origin{0.0f, 0.0f};
    for (uint32_t mask : {PhysicsSettings::DefaultRaycastLayers, 1u, 1u << 6}) {
        for (bool triggers : {false, true}) {
            const NearbyColliders nearby = physics.QueryNearby(origin, 6.0f, mask, triggers);
            for (float length : {0.3f, 1.5f, 3.0f, 6.0f}) {
                for (int step = 0; step < 72; ++step) {
                    const float a = 0.0872665f * static_cast<float>(step);
                    const Vector2 direction{std::cos(a), std::sin(a)};
                    EXPECT_EQ(nearby.RayHitsAny(direction, length),
                              physics.QueryRayAny(origin, direction, length, mask, triggers))
                        << "mask " << mask << " triggers " << triggers << " length " << length
                        << " direction " << step * 5 << " degrees";
                }
            }
        }
    }
}

}  // namespace
