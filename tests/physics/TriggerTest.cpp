#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "platform/physics/PhysicsCallbacks.h"
#include "tests/physics/PhysicsFixture.h"

namespace {

// Records each trigger contact as "<own object> <- <other object>".
class ContactLog : public Component, public PhysicsCallbacks {
public:
    explicit ContactLog(std::vector<std::string>& log) : _log(&log) {}
    void OnTriggerEnter2D(Collider2D& other) override {
        _log->push_back(GetGameObject().Name() + " <- " + other.GetGameObject().Name());
    }

private:
    std::vector<std::string>* _log;
};

class TriggerTest : public PhysicsFixture {
protected:
    GameObject& Logged(const std::string& name, const ShapeSpec& spec) {
        GameObject& object = Make(name, spec);
        object.AddComponent<ContactLog>(log);
        return object;
    }
    std::vector<std::string> log;
};

TEST_F(TriggerTest, EnterIsDeliveredOnceAfterTheStepToBothObjects) {
    Logged("coin", {.Position = {5.0f, 0.0f}, .Trigger = true});
    GameObject& hero = Logged("hero", {.Body = BodyType2D::Dynamic});

    hero.GetTransform().SetPosition({5.2f, 0.0f, 0.0f});
    EXPECT_TRUE(log.empty());  // nothing before the step
    Steps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"coin <- hero", "hero <- coin"}));

    log.clear();
    Steps(5);  // still overlapping: nothing new
    EXPECT_TRUE(log.empty());

    hero.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    Steps(2);
    hero.GetTransform().SetPosition({5.0f, 0.3f, 0.0f});
    Steps(1);
    EXPECT_EQ(log.size(), 2u);  // left and came back: delivered again
}

TEST_F(TriggerTest, TwoTriggersAndDisabledOrDestroyedReceivers) {
    GameObject& area = Logged("area", {.Position = {0.0f, 0.0f}, .Trigger = true});
    Logged("sensor", {.Position = {0.2f, 0.0f}, .Body = BodyType2D::Dynamic, .Trigger = true});
    area.GetComponent<ContactLog>()->SetEnabled(false);
    Steps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"sensor <- area"}));

    // A contact whose object is destroyed before delivery is dropped.
    log.clear();
    Logged("bomb", {.Position = {5.0f, 0.0f}, .Trigger = true}).Destroy();
    Logged("runner", {.Position = {5.0f, 0.0f}, .Body = BodyType2D::Dynamic});
    Steps(1);
    EXPECT_TRUE(log.empty());
}

TEST_F(TriggerTest, CallbacksMayDisableCollidersSafely) {
    // A hero eliminated on contact switches its own collider off inside the callback.
    class Eliminate : public Component, public PhysicsCallbacks {
    public:
        void OnTriggerEnter2D(Collider2D&) override {
            GetComponent<Collider2D>()->SetEnabled(false);
        }
    };
    Logged("bomb", {.Position = {0.0f, 0.0f}, .Trigger = true});
    Logged("bomb2", {.Position = {0.1f, 0.0f}, .Trigger = true});
    GameObject& hero = Make("hero", {.Body = BodyType2D::Dynamic});
    hero.AddComponent<Eliminate>();
    Steps(3);
    EXPECT_EQ(log.size(), 2u);  // both bombs heard of the hero
    EXPECT_EQ(hero.GetComponent<Collider2D>()->Fixture(), nullptr);
}

TEST_F(TriggerTest, ContactsReachCallbackComponentsAndTheBodysObject) {
    // Only components that take physics callbacks hear, each in the order it was added; a
    // collider on a child of a body is heard on the child, then on the body's object.
    class Plain : public Component {};
    GameObject& coin = Logged("coin", {.Position = {5.0f, 0.0f}, .Trigger = true});
    coin.AddComponent<Plain>();
    coin.AddComponent<ContactLog>(log);
    Scene& scene = app.GetScene();
    scene.BeginBatch();
    GameObject& hero = scene.CreateObject("hero");
    hero.GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    hero.AddComponent<Rigidbody2D>().SetGravityScale(0.0f);
    hero.AddComponent<ContactLog>(log);
    GameObject& feet = scene.CreateObject("feet");
    feet.GetTransform().SetParent(&hero.GetTransform(), false);
    feet.AddComponent<BoxCollider2D>();
    feet.AddComponent<ContactLog>(log);
    scene.EndBatch();
    Steps(1);
    std::vector<std::string> sorted = log;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"coin <- feet", "coin <- feet", "feet <- coin",
                                                "hero <- coin"}));
    auto at = [&](const std::string& entry) { return std::find(log.begin(), log.end(), entry); };
    EXPECT_LT(at("feet <- coin"), at("hero <- coin"));
}

TEST_F(TriggerTest, KinematicTriggerMeetsStaticAndKinematicColliders) {
    Logged("obstacle", {.Position = {3.0f, 0.0f}});
    Logged("mover", {.Position = {3.0f, 2.0f}, .Body = BodyType2D::Kinematic});
    GameObject& sweeper =
        Logged("sweeper", {.Size = {1.0f, 4.0f}, .Body = BodyType2D::Kinematic, .Trigger = true});
    Steps(1);
    EXPECT_TRUE(log.empty());

    sweeper.GetTransform().SetPosition({3.0f, 1.0f, 0.0f});
    Steps(3);  // delivered once, not again while overlapping
    EXPECT_EQ(log.size(), 4u);
    EXPECT_EQ(std::count(log.begin(), log.end(), "obstacle <- sweeper"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "sweeper <- mover"), 1);

    log.clear();
    sweeper.GetTransform().SetPosition({-3.0f, 1.0f, 0.0f});
    Steps(1);
    sweeper.GetTransform().SetPosition({3.0f, 1.0f, 0.0f});
    Steps(1);
    EXPECT_EQ(log.size(), 4u);
}

struct AppearCase {
    const char* Name;
    std::optional<BodyType2D> TriggerBody;  // the trigger's own body; none: a static collider
    bool ByObject;  // the trigger's object is activated, rather than its collider enabled
};

void PrintTo(const AppearCase& c, std::ostream* out) {
    *out << c.Name;
}

class TriggerAppearsTest : public TriggerTest, public ::testing::WithParamInterface<AppearCase> {};

// A trigger that appears over a body at rest (asleep in the world) reports the overlap at the
// next step, as it would for a moving body; a trigger that appears elsewhere reports nothing.
TEST_P(TriggerAppearsTest, TriggerAppearingOverARestingBodyReportsIt) {
    const AppearCase& c = GetParam();
    Logged("hero", {.Body = BodyType2D::Dynamic});
    Logged("far", {.Position = {6.0f, 0.0f}, .Body = BodyType2D::Dynamic});
    Steps(100);  // two seconds at rest: the bodies fall asleep
    for (const b2Body* body = physics.World().GetBodyList(); body != nullptr;
         body = body->GetNext()) {
        ASSERT_FALSE(body->IsAwake());
    }
    GameObject& strike =
        Logged("strike", {.Size = {2.0f, 2.0f}, .Body = c.TriggerBody, .Trigger = true});
    auto appear = [&](bool on) {
        if (c.ByObject) {
            strike.SetActive(on);
        } else {
            strike.GetComponent<Collider2D>()->SetEnabled(on);
        }
    };
    appear(false);
    Steps(1);
    log.clear();
    for (int time = 0; time < 2; ++time) {  // appearing again reports again
        appear(true);
        Steps(2);
        EXPECT_EQ(log, (std::vector<std::string>{"hero <- strike", "strike <- hero"})) << time;
        appear(false);
        Steps(40);
        log.clear();
    }
}

INSTANTIATE_TEST_SUITE_P(Appear, TriggerAppearsTest,
                         ::testing::Values(AppearCase{"StaticObjectActivated", {}, true},
                                           AppearCase{"StaticColliderEnabled", {}, false},
                                           AppearCase{"KinematicObjectActivated",
                                                      BodyType2D::Kinematic, true}),
                         [](const auto& param) { return std::string(param.param.Name); });

struct MatrixCase {
    const char* Name;
    bool LayersCollide;
    bool Rests;
};

class LayerMatrixTest : public PhysicsFixture, public ::testing::WithParamInterface<MatrixCase> {
protected:
    static PhysicsSettings SettingsFor(bool collide) {
        PhysicsSettings settings;
        settings.SetCollides(6, 7, collide);
        return settings;
    }
    LayerMatrixTest() : PhysicsFixture(SettingsFor(GetParam().LayersCollide)) {}
};

TEST_P(LayerMatrixTest, BlocksBodiesAndTriggersOfIgnoredPairs) {
    const MatrixCase& c = GetParam();
    std::vector<std::string> log;
    Make("floor", {.Position = {0.0f, -1.0f}, .Size = {10.0f, 1.0f}, .Layer = 7});
    Make("zone", {.Position = {0.0f, 0.0f}, .Size = {3.0f, 3.0f}, .Layer = 7, .Trigger = true})
        .AddComponent<ContactLog>(log);
    GameObject& hero =
        Make("hero", {.Body = BodyType2D::Dynamic, .GravityScale = 1.0f, .Layer = 6});
    Steps(50);
    EXPECT_EQ(PositionOf(hero).y > -0.1f, c.Rests) << c.Name;
    EXPECT_EQ(log.size(), c.LayersCollide ? 1u : 0u) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(Pairs, LayerMatrixTest,
                         ::testing::Values(MatrixCase{"collide", true, true},
                                           MatrixCase{"ignored", false, false}));

}  // namespace
