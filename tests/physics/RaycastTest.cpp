#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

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

// Boxes and circles at several distances from the origin: one holding it, a trigger, one on the
// ignore-raycast layer, one on another layer.
class RaycastMixed : public PhysicsFixture {
protected:
    void SetUp() override {
        Make("holds the origin", {.Position = {0.2f, -0.1f}, .Size = {1.0f, 1.0f}});
        Make("wall", {.Position = {2.0f, 0.5f}, .Size = {0.3f, 3.0f}});
        Make("ground", {.Position = {0.0f, -2.5f}, .Size = {8.0f, 0.5f}});
        Make("ball", {.Position = {-1.5f, 1.5f}, .Radius = 0.4f});
        Make("far ball", {.Position = {-7.0f, 0.0f}, .Radius = 1.0f});
        Make("trigger", {.Position = {0.0f, 2.0f}, .Size = {1.0f, 0.5f}, .Trigger = true});
        Make("ignored", {.Position = {-2.0f, -1.0f}, .Layer = 2});
        Make("other layer", {.Position = {1.5f, -1.5f}, .Radius = 0.3f, .Layer = 6});
        Steps(1);
    }
    // Calls `check(mask, triggers, direction, length)` for rays in 72 directions and of four
    // lengths from the origin, under three masks, with and without triggers.
    template <class Check>
    static void ForEveryRay(Check check) {
        for (uint32_t mask : {PhysicsSettings::DefaultRaycastLayers, 1u, 1u << 6}) {
            for (bool triggers : {false, true}) {
                for (float length : {0.3f, 1.5f, 3.0f, 6.0f}) {
                    for (int step = 0; step < 72; ++step) {
                        const float a = 0.0872665f * static_cast<float>(step);
                        check(mask, triggers, Vector2{std::cos(a), std::sin(a)}, length);
                    }
                }
            }
        }
    }
};

// The colliders found near the origin answer each ray as the world does.
TEST_F(RaycastMixed, NearbyCollidersAnswerEveryRayAsTheWorld) {
    ForEveryRay([this](uint32_t mask, bool triggers, Vector2 direction, float length) {
        const NearbyColliders nearby = physics.QueryNearby({0.0f, 0.0f}, 6.0f, mask, triggers);
        EXPECT_EQ(nearby.RayHitsAny(direction, length),
                  physics.QueryRayAny({0.0f, 0.0f}, direction, length, mask, triggers))
            << "mask " << mask << " triggers " << triggers << " length " << length << " direction "
            << direction.x << ", " << direction.y;
    });
}

// Box2D's own ray cast with the filter applied to each hit, as the queries define it: the
// nearest seen hit clips the ray; every seen hit when all are asked for.
class ReferenceRay : public b2RayCastCallback {
public:
    ReferenceRay(uint32_t mask, bool triggers, bool all)
        : _mask(mask), _triggers(triggers), _all(all) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        auto* collider = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
        const int layer = collider->GetGameObject().Layer();
        if ((fixture->IsSensor() && !_triggers) || layer == PhysicsSettings::IgnoreRaycastLayer ||
            (_mask & (1u << layer)) == 0) {
            return -1.0f;
        }
        if (_all) {
            Hits.push_back({collider, {point.x, point.y}, {normal.x, normal.y}, 0.0f, fraction});
            return 1.0f;
        }
        if (!Nearest || fraction < Nearest.Fraction) {
            Nearest = {collider, {point.x, point.y}, {normal.x, normal.y}, 0.0f, fraction};
        }
        return fraction;
    }
    RaycastHit2D Nearest;
    std::vector<RaycastHit2D> Hits;

private:
    uint32_t _mask;
    bool _triggers;
    bool _all;
};

bool SameHit(const RaycastHit2D& a, const RaycastHit2D& b) {
    return a.Collider == b.Collider && a.Point == b.Point && a.Normal == b.Normal &&
           a.Fraction == b.Fraction;
}

// The queries skip the shape test of what a ray does not see; they find exactly what Box2D's
// ray cast filtered hit by hit finds: the same nearest hit to the bit, the same set of hits.
TEST_F(RaycastMixed, QueriesFindWhatTheWorldsRayCastFinds) {
    ForEveryRay([this](uint32_t mask, bool triggers, Vector2 direction, float length) {
        const Vector2 to = Vector2{0.0f, 0.0f} + direction.Normalized() * length;  // as queries end
        const b2Vec2 end(to.x, to.y);
        ReferenceRay nearest(mask, triggers, false);
        physics.World().RayCast(&nearest, b2Vec2(0.0f, 0.0f), end);
        ReferenceRay all(mask, triggers, true);
        physics.World().RayCast(&all, b2Vec2(0.0f, 0.0f), end);
        const auto byCollider = [](const RaycastHit2D& a, const RaycastHit2D& b) {
            return std::less<>()(a.Collider, b.Collider);
        };
        std::sort(all.Hits.begin(), all.Hits.end(), byCollider);
        std::vector<RaycastHit2D> found =
            physics.QueryRayAll({0.0f, 0.0f}, direction, length, mask, triggers);
        std::sort(found.begin(), found.end(), byCollider);

        const RaycastHit2D hit = physics.QueryRay({0.0f, 0.0f}, direction, length, mask, triggers);
        const auto where = [&] {
            return ::testing::Message()
                   << "mask " << mask << " triggers " << triggers << " length " << length
                   << " direction " << direction.x << ", " << direction.y;
        };
        EXPECT_TRUE(SameHit(hit, nearest.Nearest)) << where();
        EXPECT_EQ(physics.QueryRayAny({0.0f, 0.0f}, direction, length, mask, triggers),
                  static_cast<bool>(nearest.Nearest))
            << where();
        EXPECT_TRUE(
            std::equal(found.begin(), found.end(), all.Hits.begin(), all.Hits.end(), SameHit))
            << where();
    });
}

}  // namespace
