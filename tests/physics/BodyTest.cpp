#include <box2d/box2d.h>

#include "tests/physics/PhysicsFixture.h"
#include "tests/support/LogCapture.h"

using ::testing::IsEmpty;

namespace {

using BodyTest = PhysicsFixture;

// Full gravity gives -9.81 * 0.02 * 0.02 * 1275 = -5.003 for the height and -9.81 for the speed
// after one second; half the scale halves both.
struct FallCase {
    const char* Name;
    BodyType2D Type;
    float GravityScale;
    float ExpectedY;  // after 50 steps of 0.02 s from y = 0
    float ExpectedVelocityY;
};

class FallTest : public PhysicsFixture, public ::testing::WithParamInterface<FallCase> {};

// The kinematic and static rows also have scale 1, so their zeros come from the body type alone.
TEST_P(FallTest, FallsUnderGravityByBodyType) {
    const FallCase& c = GetParam();
    GameObject& object = Make("body", {.Body = c.Type, .GravityScale = c.GravityScale});
    Steps(50);
    // Semi-implicit Euler: y = -g dt^2 n(n+1)/2 with n = 50 steps.
    EXPECT_NEAR(PositionOf(object).y, c.ExpectedY, 0.01f) << c.Name;
    EXPECT_NEAR(object.GetComponent<Rigidbody2D>()->Velocity().y, c.ExpectedVelocityY, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Types, FallTest,
    ::testing::Values(FallCase{"dynamic", BodyType2D::Dynamic, 1.0f, -5.003f, -9.81f},
                      FallCase{"half gravity", BodyType2D::Dynamic, 0.5f, -2.501f, -4.905f},
                      FallCase{"kinematic", BodyType2D::Kinematic, 1.0f, 0.0f, 0.0f},
                      FallCase{"static", BodyType2D::Static, 1.0f, 0.0f, 0.0f}));

TEST_F(BodyTest, RestsOnStaticColliderAndFollowsCodeMoves) {
    Make("floor", {.Position = {0.0f, -1.0f}, .Size = {10.0f, 1.0f}});
    GameObject& box =
        Make("box", {.Position = {0.0f, 1.0f}, .Body = BodyType2D::Dynamic, .GravityScale = 1.0f});
    Steps(100);
    // The floor's top is at -1 + 0.5 = -0.5, so a box of half height 0.5 rests with its centre at
    // 0.
    EXPECT_NEAR(PositionOf(box).y, 0.0f, 0.02f);

    // A move made by code reaches the body before the next step.
    box.GetTransform().SetPosition({3.0f, 5.0f, 0.0f});
    Steps(1);
    EXPECT_NEAR(PositionOf(box).x, 3.0f, 1e-4f);
    EXPECT_GT(PositionOf(box).y, 4.9f);
}

TEST_F(BodyTest, ImpulseForceAndMoveTo) {
    GameObject& object = Make("body", {.Body = BodyType2D::Dynamic});
    auto& body = *object.GetComponent<Rigidbody2D>();
    body.SetMass(2.0f);

    body.AddImpulse({0.0f, 45.0f});
    EXPECT_NEAR(body.Velocity().y, 22.5f, 1e-4f);

    // A force lasts one step only: dv = F / m * dt.
    body.SetVelocity({0.0f, 0.0f});
    // The first step adds 100 / 2 * 0.02 = 1; a force still acting in the second would make it 2.
    body.AddForce({100.0f, 0.0f});
    Steps(2);
    EXPECT_NEAR(body.Velocity().x, 1.0f, 1e-4f);

    body.SetVelocity({0.0f, 0.0f});
    body.MovePosition({4.0f, -2.0f});
    EXPECT_NE(PositionOf(object).x, 4.0f);  // applied at the next step
    Steps(1);
    EXPECT_NEAR(PositionOf(object).x, 4.0f, 1e-4f);
    EXPECT_NEAR(PositionOf(object).y, -2.0f, 1e-4f);
}

TEST_F(BodyTest, FrozenRotationKeepsTransformRotation) {
    Make("floor", {.Position = {0.0f, -1.0f}, .Size = {10.0f, 1.0f}});
    for (bool freeze : {false, true}) {
        // At x = -3 and 3 the unit boxes cannot touch while tipping, and both are over the floor.
        GameObject& box =
            Make(freeze ? "frozen" : "free", {.Position = {freeze ? 3.0f : -3.0f, 0.6f},
                                              .Body = BodyType2D::Dynamic,
                                              .GravityScale = 1.0f});
        box.GetComponent<Rigidbody2D>()->SetFreezeRotation(freeze);
        box.GetTransform().SetRotation(30.0f);
    }
    Steps(60);
    // The free box tips over onto a face; the frozen one stays as it was set.
    float freeAngle = app.GetScene().Find("free")->GetTransform().Rotation();
    EXPECT_GT(std::abs(freeAngle - 30.0f), 5.0f);
    EXPECT_FLOAT_EQ(app.GetScene().Find("frozen")->GetTransform().Rotation(), 30.0f);
}

TEST_F(BodyTest, DisabledColliderLeavesTheWorld) {
    Make("floor", {.Position = {0.0f, -1.0f}, .Size = {10.0f, 1.0f}});
    GameObject& box = Make("box", {.Body = BodyType2D::Dynamic, .GravityScale = 1.0f});
    // The box starts right on the floor's top, so a collider still active would hold it near 0,
    // while free fall reaches about -5.
    box.GetComponent<BoxCollider2D>()->SetEnabled(false);
    Steps(50);
    EXPECT_LT(PositionOf(box).y, -2.0f);  // fell through the floor
}

TEST(PhysicsSettingsTest, ReadsMatrixAndSkipsBadEntries) {
    LogCapture log;
    // Items count from 0. The valid pair is kept beside bad ones: 40 is past the last layer, 31,
    // and "x" is no pair.
    PhysicsSettings settings = PhysicsSettings::FromJsonText(
        R"({"gravity": [0, -20], "ignoredLayerPairs": [[6, 7], [3, 40], "x"], "extra": 1})",
        "test.json");
    EXPECT_THAT(log.Errors(), ErrorsAre({"test.json: unknown key \"extra\"",
                                         "test.json: ignoredLayerPairs item 1 must be [a, b]",
                                         "test.json: ignoredLayerPairs item 2 must be [a, b]"}));
    EXPECT_EQ(settings.Gravity, Vector2(0.0f, -20.0f));
    EXPECT_FALSE(settings.Collides(6, 7));
    EXPECT_FALSE(settings.Collides(7, 6));
    EXPECT_TRUE(settings.Collides(6, 6));
    EXPECT_TRUE(settings.Collides(3, 31));
    EXPECT_FALSE(settings.Collides(3, 32));

    // Text that fails to parse still yields settings, and there 6 and 7 collide.
    PhysicsSettings broken = PhysicsSettings::FromJsonText("{not json", "broken.json");
    EXPECT_TRUE(broken.Collides(6, 7));
}

TEST(PhysicsSettingsTest, ProjectFileLoads) {
    const char* assets = std::getenv("FOURFOLD_ASSETS");
    // Must stop here if the variable is unset: std::string cannot be built from null.
    ASSERT_NE(assets, nullptr);
    LogCapture log;
    PhysicsSettings settings = PhysicsSettings::LoadFile(std::string(assets) + "/physics.json");
    EXPECT_THAT(log.Errors(), IsEmpty());
    EXPECT_NEAR(settings.Gravity.y, -9.81f, 1e-5f);
}

// Box2D's own step profile is not kept: its timers would read the clock several times a step.
// The step still does its work (the bodies fall); a hundred of them make a step that a clock
// of microseconds would see.
TEST_F(BodyTest, WorldStepKeepsNoProfileOfItsOwn) {
    for (int i = 0; i < 100; ++i) {
        Make("box", {.Position = {2.0f * static_cast<float>(i), 0.0f},
                     .Body = BodyType2D::Dynamic,
                     .GravityScale = 1.0f});
    }
    GameObject& box = Make("box", {.Body = BodyType2D::Dynamic, .GravityScale = 1.0f});
    Steps(5);
    const b2Profile& profile = physics.World().GetProfile();
    EXPECT_EQ(profile.step, 0.0f);
    EXPECT_EQ(profile.solve, 0.0f);
    EXPECT_LT(PositionOf(box).y, 0.0f);
}

}  // namespace
