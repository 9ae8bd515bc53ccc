#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "heroes/BotBody.h"
#include "heroes/PlayersSpawner.h"
#include "heroes/RouteIndex.h"
#include "platform/engine/Random.h"
#include "tests/bots/BotFixture.h"

namespace {

// Heads for a point at a fixed offset from the bot, or along a fixed vector.
class Heading : public BotMoveLogic {
public:
    Heading(Vector3 offset, bool toPoint, bool sideMoving) : _offset(offset), _toPoint(toPoint) {
        OnlySideMoving = sideMoving;
        Speed = 0.7f;
    }
    void Step(Vector3 c, BotBody& body) override {
        if (_toPoint) {
            MoveToPoint(c, c + _offset, body);
        } else {
            MoveVector(c, _offset, body);
        }
    }

private:
    Vector3 _offset;
    bool _toPoint;
};

enum class Ground { Long, EndsAtFeet };
enum class Extra { None, Ceiling, WallAhead };

struct SideCase {
    const char* Name;
    Vector3 Offset;
    Ground Floor;
    Extra Obstacle;
    bool Jumps;
    bool PushesRight;  // false: no horizontal force at all
};

class SideMovingTest : public BotFixture, public ::testing::WithParamInterface<SideCase> {};

// The bot's feet are at (0, 0.05), its centre at (0, 0.55), just above the ground's top at 0.
TEST_P(SideMovingTest, JumpsAndPushesAsTheTargetAndTheGroundAsk) {
    const SideCase& c = GetParam();
    MakeBot({0.0f, 0.05f});
    if (c.Floor == Ground::Long) {
        Wall({4.0f, -0.5f}, {12.0f, 1.0f});
    } else {
        Wall({-0.875f, -0.5f}, {2.25f, 1.0f});  // ends at x = 0.25: a cliff half a unit ahead
    }
    if (c.Obstacle == Extra::Ceiling) {
        Wall({0.0f, 2.25f}, {2.0f, 0.5f});  // 1.45 above the centre, within the 2-unit probe
    } else if (c.Obstacle == Extra::WallAhead) {
        Wall({1.45f, 1.5f}, {0.5f, 3.0f});  // 1.2 ahead, within the 1.5-unit margin
    }
    Drive(std::make_unique<Heading>(c.Offset, true, true));

    const Vector2 v = StepOnce();
    EXPECT_EQ(v.y > JumpSpeed, c.Jumps) << c.Name << " vy " << v.y;
    if (c.PushesRight) {
        EXPECT_GT(v.x, 0.1f) << c.Name;
    } else {
        EXPECT_NEAR(v.x, 0.0f, 1e-4f) << c.Name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SideMovingTest,
    ::testing::Values(
        SideCase{"OneRightOneUpIsAboveTheSlope", {1, 1, 0}, Ground::Long, Extra::None, true, true},
        SideCase{"ThreeRightOneUpIsBelowIt", {3, 1, 0}, Ground::Long, Extra::None, false, true},
        SideCase{"BelowTheSlopeUnderACeiling", {3, 1, 0}, Ground::Long, Extra::Ceiling, true, true},
        SideCase{"StraightAboveWithinReach", {0, 1, 0}, Ground::Long, Extra::None, true, false},
        SideCase{"StraightAboveOutOfReach", {0, 3, 0}, Ground::Long, Extra::None, false, false},
        SideCase{
            "SteepDescentProbesTheCliff", {1, -2, 0}, Ground::EndsAtFeet, Extra::None, true, true},
        SideCase{
            "GentleDescentDoesNotProbe", {3, -1, 0}, Ground::EndsAtFeet, Extra::None, false, true},
        SideCase{"LevelRunAtACliff", {3, 0, 0}, Ground::EndsAtFeet, Extra::None, true, true},
        SideCase{"LevelRunAtAWall", {3, 0, 0}, Ground::Long, Extra::WallAhead, true, true},
        SideCase{"LevelRunOnGround", {3, 0, 0}, Ground::Long, Extra::None, false, true}),
    [](const auto& param) { return std::string(param.param.Name); });

// The ground test answers for the world as it is now, also when the world or the hero changes
// between two questions of one frame (no step between them).
TEST_F(BotFixture, GroundTestSeesChangesWithinAFrame) {
    const Vector2 groundSize{2.0f, 0.1f};
    struct Case {
        const char* Name;
        bool GroundFirst;
        bool HeroAside;  // the hero starts beside the ground rather than on it
        std::function<void(GameObject* ground, Vector2 at)> Change;
        bool Grounded;
    };
    const Case cases[] = {
        {"ground built under it", false, false,
         [&](GameObject*, Vector2 at) {
             Wall(at + Vector2{0.0f, -0.1f}, groundSize);
         },
         true},
        {"ground disabled", true, false,
         [](GameObject* ground, Vector2) {
             ground->GetComponent<BoxCollider2D>()->SetEnabled(false);
         },
         false},
        {"ground put on the layer rays ignore", true, false,
         [](GameObject* ground, Vector2) { ground->SetLayer(PhysicsSettings::IgnoreRaycastLayer); },
         false},
        {"hero placed over the ground", true, true,
         [&](GameObject*, Vector2 at) { Body().SetPosition(at); }, true},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        x += 100.0f;  // each case far from the others
        const Vector2 at{x, 0.0f};
        GameObject* ground = c.GroundFirst ? &Wall(at + Vector2{0.0f, -0.1f}, groundSize) : nullptr;
        GameObject& bot = MakeBot(c.HeroAside ? at + Vector2{5.0f, 0.0f} : at);
        app.Step(0.02f);
        const auto& controller = *bot.GetComponent<CharacterMoveController>();
        ASSERT_EQ(controller.CanJump(), !c.Grounded);
        c.Change(ground, at);
        EXPECT_EQ(controller.CanJump(), c.Grounded);
    }
}

class DetourTest : public BotFixture {};

TEST_F(DetourTest, FreeWayIsTakenAsItIs) {
    MakeBot({0.0f, 0.0f});
    Drive(std::make_unique<Heading>(Vector3{2.0f, 0.0f, 0.0f}, false, false));
    const Vector2 d = DirectionOf(StepOnce());
    EXPECT_NEAR(d.x, 1.0f, 1e-4f);
    EXPECT_NEAR(d.y, 0.0f, 1e-4f);
}

// The tries turn the wanted vector by 18·r radians: r = 1 (about 311 degrees) still meets the
// wall, r = 2 (about 263 degrees, nearly straight down) is the first free one.
TEST_F(DetourTest, FirstFreeTryTurnsByRadians) {
    MakeBot({0.0f, 0.0f});
    Wall({1.0f, 0.5f}, {0.5f, 10.0f});
    Drive(std::make_unique<Heading>(Vector3{1.0f, 0.0f, 0.0f}, false, false));
    const Vector2 d = DirectionOf(StepOnce());
    EXPECT_NEAR(d.x, std::cos(36.0f), 1e-3f);
    EXPECT_NEAR(d.y, std::sin(36.0f), 1e-3f);
}

// A wall 1.2 units ahead of the bot's centre: inside the reach a bot probes (a step and 1.5
// units), but beyond the step and half a unit that a hard bot probes, which runs on.
TEST_F(DetourTest, HardBotProbesOnlyAStepAhead) {
    for (BotLevel level : {BotLevel::Normal, BotLevel::Hard}) {
        MakeBot({0.0f, 0.0f});
        Wall({1.45f, 0.5f}, {0.5f, 10.0f});
        auto logic = std::make_unique<Heading>(Vector3{1.0f, 0.0f, 0.0f}, false, false);
        logic->SetLevel(level);
        Drive(std::move(logic));
        const Vector2 d = DirectionOf(StepOnce());
        EXPECT_EQ(d.x > 0.999f, level == BotLevel::Hard) << BotLevelName(level);
    }
}

// Heading right and a little up into a wall 0.42 units from the bot's centre: a hard bot
// slides up along it at the move's full length; the others take the first free radian try.
TEST_F(DetourTest, HardBotSlidesAlongWhatBlocksIt) {
    MakeBot({0.0f, 0.0f});
    Wall({0.67f, 0.5f}, {0.5f, 10.0f});
    auto logic = std::make_unique<Heading>(Vector3{1.0f, 0.2f, 0.0f}, false, false);
    logic->SetLevel(BotLevel::Hard);
    Drive(std::move(logic));
    const Vector2 d = DirectionOf(StepOnce());
    EXPECT_NEAR(d.x, 0.0f, 1e-3f);
    EXPECT_NEAR(d.y, 1.0f, 1e-3f);
}

// A side-view bot on the ground runs right into a ledge's end at its chest, just beyond its
// side and within every probe: a hard bot jumps and keeps pushing right, so that it rises past
// the edge and over the ledge; the others take a turned try, which pushes them up or down in
// mid-air instead. Each level plays on a field of its own.
TEST_F(DetourTest, HardSideBotJumpsAndPressesOnAtALedgesEnd) {
    for (BotLevel level : {BotLevel::Normal, BotLevel::Hard}) {
        const float x = level == BotLevel::Hard ? 20.0f : 0.0f;
        MakeBot({x, 0.05f});
        Wall({x, -0.5f}, {4.0f, 1.0f});
        Wall({x + 0.755f, 1.0f}, {0.5f, 1.0f});
        auto logic = std::make_unique<Heading>(Vector3{1.0f, 0.0f, 0.0f}, false, true);
        logic->SetLevel(level);
        Drive(std::move(logic));
        const Vector2 v = StepOnce();
        const bool hard = level == BotLevel::Hard;
        EXPECT_EQ(v.y > JumpSpeed, hard) << BotLevelName(level) << " vy " << v.y;
        if (hard) {
            for (int step = 0; step < 10; ++step) {  // rising past the edge (no gravity here)
                app.Step(0.02f);
            }
            EXPECT_GT(Centre().x, x + 0.6f) << "pressed on over the ledge";
        } else {
            EXPECT_LT(DirectionOf(v).x, 0.99f) << "a turned try";
        }
    }
}

TEST_F(DetourTest, StandsStillWhenEveryTryIsBlocked) {
    MakeBot({0.0f, 0.0f});
    // A square ring whose inner sides lie 1 unit from the bot's centre (0, 0.5).
    Wall({1.25f, 0.5f}, {0.5f, 3.0f});
    Wall({-1.25f, 0.5f}, {0.5f, 3.0f});
    Wall({0.0f, 1.75f}, {3.0f, 0.5f});
    Wall({0.0f, -0.75f}, {3.0f, 0.5f});
    Drive(std::make_unique<Heading>(Vector3{1.0f, 0.0f, 0.0f}, false, false));
    EXPECT_EQ(DirectionOf(StepOnce()), Vector2::Zero());
}

TEST_F(DetourTest, SideMovingVectorJumpsForHeightAndPushesOnlySideways) {
    MakeBot({0.0f, 0.05f});
    Wall({4.0f, -0.5f}, {12.0f, 1.0f});
    Drive(std::make_unique<Heading>(Vector3{1.0f, 1.0f, 0.0f}, false, true));
    const Vector2 v = StepOnce();
    EXPECT_GT(v.y, JumpSpeed);
    EXPECT_GT(v.x, 0.1f);
}

TEST_F(DetourTest, IdleDriverAppliesNothing) {
    MakeBot({0.0f, 0.0f});
    BotController& driver = *app.GetScene().FindObjectOfType<BotController>();
    driver.MoveLogic = std::make_unique<Heading>(Vector3{1.0f, 0.0f, 0.0f}, false, false);
    EXPECT_EQ(DirectionOf(StepOnce()), Vector2::Zero());
    driver.StartGame();
    EXPECT_NE(DirectionOf(StepOnce()), Vector2::Zero());
}

// Remembers the position it was last stepped with.
class PositionSeen : public BotMoveLogic {
public:
    explicit PositionSeen(bool sideMoving) { OnlySideMoving = sideMoving; }
    void Step(Vector3 c, BotBody&) override { Seen = c; }
    Vector3 Seen;
};

// A body that acts a tenth of a second after it is asked, and does nothing the test sees.
class LateBody : public BotBody {
public:
    explicit LateBody(Scene& scene) : _scene(&scene) {}
    void MovePhysics(Vector3) override {}
    void Jump(float) override {}
    void Move(Vector2) override {}
    void StopMove() override {}
    bool CanJump() const override { return false; }
    Scene& GetScene() const override { return *_scene; }
    float Latency() const override { return 0.1f; }

private:
    Scene* _scene;
};

struct LeadCase {
    const char* Name;
    bool LateBody;
    bool SideMoving;
    bool Led;  // stepped from where the hero will be after the body's latency
};

void PrintTo(const LeadCase& c, std::ostream* out) {
    *out << c.Name;
}

class LeadTest : public BotFixture, public ::testing::WithParamInterface<LeadCase> {};

// A strategy driven through a body that acts late is stepped from where the moving hero will be
// by then; a bot's own body acts at once, and a side runner's jumps are asked early already.
TEST_P(LeadTest, LateBodyIsSteppedFromWhereTheHeroWillBe) {
    const LeadCase& c = GetParam();
    GameObject& bot = MakeBot({0.0f, 0.0f});
    BotController& driver = *bot.GetComponent<BotController>();
    if (c.LateBody) {
        auto& spawner = app.GetScene().CreateObject("Spawner").AddComponent<PlayersSpawner>();
        driver.DriveThrough(std::make_unique<LateBody>(app.GetScene()), spawner, 0,
                            BotLevel::Normal, 1);
    }
    PositionSeen& logic = Drive(std::make_unique<PositionSeen>(c.SideMoving));
    const Vector3 centre = Centre();
    const Vector2 velocity{3.0f, -2.0f};
    Body().SetVelocity(velocity);
    app.Step(0.02f);
    const Vector3 expected = c.Led ? centre + Vector3(velocity * 0.1f) : centre;
    EXPECT_NEAR(logic.Seen.x, expected.x, 1e-4f);
    EXPECT_NEAR(logic.Seen.y, expected.y, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Bodies, LeadTest,
                         ::testing::Values(LeadCase{"LateTopDownIsLed", true, false, true},
                                           LeadCase{"LateSideRunnerIsNot", true, true, false},
                                           LeadCase{"OwnBodyIsNot", false, false, false}),
                         [](const auto& param) { return std::string(param.param.Name); });

}  // namespace

// The sorted pick names the point a plain walk in creation order names, on layouts where the
// walk's rules decide: ties along the scroll and straight, points on the 0.05 margin (also the
// first ahead one, which then holds), nothing ahead, and scrolls along no single axis.
TEST(RouteIndexTest, PicksWhatTheWalkInCreationOrderPicks) {
    struct Case {
        const char* Name;
        std::vector<Vector3> Points;
        Vector3 Scroll;
        Vector3 From;
    };
    const Vector3 right{1, 0, 0};
    const std::vector<Case> cases = {
        {"none", {}, right, {1, 2, 0}},
        {"nothing ahead", {{-1, 0, 0}, {-2, 0, 0}}, right, {0, 0, 0}},
        {"only within the margin", {{-1, 0, 0}, {0.02f, 0, 0}, {0.05f, 1, 0}}, right, {0, 0, 0}},
        {"first ahead on the margin holds", {{0.05f, 0, 0}, {1, 0, 0}}, right, {0, 0, 0}},
        {"margin after a nearer one", {{0.01f, 0, 0}, {0.05f, 0, 0}, {1, 0, 0}}, right, {}},
        {"tie along, straight decides", {{2, 3, 0}, {2, 1, 0}, {2, -1, 0}}, right, {0, 0, 0}},
        {"tie along and straight", {{3, 0, 0}, {2, 1, 0}, {2, -1, 0}}, right, {0, 0, 0}},
        {"backwards scroll", {{-2, 0, 0}, {-1, 0, 0}, {3, 0, 0}}, {-1, 0, 0}, {0.5f, 0, 0}},
        {"upwards scroll", {{0, 4, 0}, {1, 2, 0}, {0, -1, 0}}, {0, 1, 0}, {0, 0, 0}},
        {"diagonal scroll", {{1, 1, 0}, {2, 0.5f, 0}}, {0.6f, 0.8f, 0}, {0, 0, 0}},
        {"scroll of two units", {{1, 0, 0}, {0.5f, 0, 0}}, {2, 0, 0}, {0, 0, 0}},
        {"not finite", {{INFINITY, 0, 0}, {1, 0, 0}}, right, {0, 0, 0}},
    };
    auto expectSame = [](const char* name, const std::vector<Vector3>& points, Vector3 scroll,
                         Vector3 from) {
        RouteIndex index;
        index.Build(points, scroll);
        const Vector3 walked = RouteIndex::Scan(points, scroll, from);
        const Vector3 picked = index.Pick(from);
        EXPECT_TRUE(picked.x == walked.x && picked.y == walked.y && picked.z == walked.z)
            << name << ": picked " << picked.x << "," << picked.y << " walked " << walked.x << ","
            << walked.y;
    };
    for (const Case& c : cases) {
        expectSame(c.Name, c.Points, c.Scroll, c.From);
    }
    // Layouts on a grid of the margin's size, so that ties and margin hits are common.
    const Vector3 axes[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    Random random(7);
    const auto grid = [&random] { return 0.05f * static_cast<float>(random.NextInt(-20, 21)); };
    for (int layout = 0; layout < 300; ++layout) {
        std::vector<Vector3> points(static_cast<size_t>(random.NextInt(1, 12)));
        for (Vector3& point : points) {
            point = {grid(), grid(), 0};
        }
        const Vector3 from = layout % 3 == 0 ? Vector3{} : Vector3{grid(), grid(), 0};
        expectSame("grid", points, axes[layout % 4], from);
    }
}
