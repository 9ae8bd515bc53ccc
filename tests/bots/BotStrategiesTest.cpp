#include <cmath>

#include "heroes/BotMoveLogicAvoid.h"
#include "heroes/BotMoveLogicClicker.h"
#include "heroes/BotMoveLogicCollect.h"
#include "heroes/BotMoveLogicFlappyBird.h"
#include "heroes/BotMoveLogicMoveThroughPoints.h"
#include "heroes/BotMoveLogicMoveToNearlerst.h"
#include "heroes/BotMoveLogicRunner.h"
#include "heroes/BotMovePointIndex.h"
#include "scenery/Lifetime.h"
#include "tests/bots/BotFixture.h"

namespace {

class StrategyTest : public BotFixture {
protected:
    // The direction the bot is pushed in by one step; the bot is put back where it was.
    Vector2 Push() {
        const Vector3 feet = Body().GetTransform().Position();
        const Vector2 push = DirectionOf(StepOnce());
        Body().GetTransform().SetPosition(feet);
        return push;
    }
    // Lets the scene's objects age by `seconds` while the bot stays where it is.
    void Age(float seconds) {
        for (float t = 0.0f; t < seconds; t += 0.02f) {
            Push();
        }
    }
};

void ExpectDirection(Vector2 actual, Vector2 wanted) {
    const Vector2 unit = wanted.Normalized();
    EXPECT_NEAR(actual.x, unit.x, 1e-3f);
    EXPECT_NEAR(actual.y, unit.y, 1e-3f);
}

// The chased object counts 2 units nearer than it is, against the best object so far.
TEST_F(StrategyTest, CollectKeepsItsTargetUntilAnotherIsTwoUnitsNearer) {
    MakeBot({0.0f, -0.5f});                            // centre at the origin
    GameObject& first = Mark("Bonus", {10.0f, 0.0f});  // found first: taken without tests
    Mark("Bonus", {0.0f, 5.0f});
    Drive(std::make_unique<BotMoveLogicCollect>());
    ExpectDirection(Push(), {0.0f, 1.0f});

    first.GetTransform().SetPosition({4.0f, 0.0f, 0.0f});  // 1 unit nearer: kept
    ExpectDirection(Push(), {0.0f, 1.0f});
    first.GetTransform().SetPosition({2.9f, 0.0f, 0.0f});  // 2.1 units nearer: taken
    ExpectDirection(Push(), {1.0f, 0.0f});
}

TEST_F(StrategyTest, CollectIgnoresObjectsYoungerThanItsReactionTime) {
    MakeBot({0.0f, -0.5f});
    GameObject& first = Mark("Bonus", {10.0f, 0.0f});
    first.AddComponent<Lifetime>();
    Mark("Bonus", {0.0f, 2.0f}).AddComponent<Lifetime>();
    Drive(std::make_unique<BotMoveLogicCollect>());
    // The first one is young too, but it is taken without tests.
    ExpectDirection(Push(), {1.0f, 0.0f});
    Age(0.5f);  // past the longest reaction time
    ExpectDirection(Push(), {0.0f, 1.0f});
}

TEST_F(StrategyTest, RunnerHeadsForTheNearestPointAheadAlongTheScroll) {
    MakeBot({0.0f, -0.5f});
    Mark("BotMovePoint", {-3.0f, 0.0f});  // behind
    Mark("BotMovePoint", {4.0f, 1.0f});
    Mark("BotMovePoint", {0.03f, 2.0f});  // within 0.05 along the scroll: never wins
    Mark("BotMovePoint", {2.0f, -1.0f});
    Drive(std::make_unique<BotMoveLogicRunner>());
    ExpectDirection(Push(), {2.0f, -1.0f});
}

TEST_F(StrategyTest, RunnerBreaksAnAlongTieByStraightDistance) {
    MakeBot({0.0f, -0.5f});
    Mark("BotMovePoint", {2.0f, 3.0f});
    Mark("BotMovePoint", {2.0f, 1.0f});
    Drive(std::make_unique<BotMoveLogicRunner>());
    ExpectDirection(Push(), {2.0f, 1.0f});
}

// The bots of a scene read its route points once per physics step: each still picks from
// its own place, and a point moved, added or switched off shows from the next step.
TEST_F(StrategyTest, RunnersShareTheRouteAndSeeItsChangesFromTheNextStep) {
    GameObject& behind = MakeBot({3.0f, -0.5f});
    Drive(std::make_unique<BotMoveLogicRunner>());
    MakeBot({0.0f, -0.5f});
    Drive(std::make_unique<BotMoveLogicRunner>());
    Mark("BotMovePoint", {2.0f, 1.0f});
    GameObject& far = Mark("BotMovePoint", {6.0f, 2.0f});
    // Both bots' pushes of one step; both are put back where they were.
    auto push = [&] {
        Rigidbody2D& body = *behind.GetComponent<Rigidbody2D>();
        body.SetVelocity({0.0f, 0.0f});
        const Vector2 front = Push();
        const Vector2 back = DirectionOf(body.Velocity());
        behind.GetTransform().SetPosition({3.0f, -0.5f, 0.0f});
        return std::pair{back, front};
    };
    auto [first, front] = push();
    ExpectDirection(first, {3.0f, 2.0f});  // the point at 2 is behind this one
    ExpectDirection(front, {2.0f, 1.0f});

    far.GetTransform().SetPosition({4.0f, -2.0f, 0.0f});
    ExpectDirection(push().first, {1.0f, -2.0f});
    GameObject& added = Mark("BotMovePoint", {3.5f, 1.0f});
    ExpectDirection(push().first, {0.5f, 1.0f});
    added.SetActive(false);
    ExpectDirection(push().first, {1.0f, -2.0f});
}

TEST_F(StrategyTest, AvoidFleesNearThreatsAllWeightedAlike) {
    MakeBot({0.0f, -0.5f});
    Mark("Bomb", {1.0f, 0.0f});
    Mark("BotAvoidPoint", {0.0f, 2.5f});
    Mark("BombLocal", {0.0f, -20.0f});  // too far
    auto logic = std::make_unique<BotMoveLogicAvoid>();
    logic->DistanceToAvoid = 3.0f;
    Drive(std::move(logic));
    ExpectDirection(Push(), {-1.0f, -1.0f});
}

// Threats 1 unit right and 3 units left: alike they cancel out; a hard bot minds the nearer.
TEST_F(StrategyTest, AvoidAtTheHardLevelMindsTheNearerThreatMore) {
    for (BotLevel level : {BotLevel::Normal, BotLevel::Hard}) {
        MakeBot({0.0f, -0.5f});
        Mark("Bomb", {1.0f, 0.0f});
        Mark("Bomb", {-3.0f, 0.0f});
        auto logic = std::make_unique<BotMoveLogicAvoid>();
        logic->SetLevel(level);
        logic->DistanceToAvoid = 4.0f;
        Drive(std::move(logic));
        if (level == BotLevel::Hard) {
            ExpectDirection(Push(), {-1.0f, 0.0f});
        } else {
            EXPECT_EQ(Push(), Vector2::Zero());
        }
    }
}

TEST_F(StrategyTest, AvoidStandsStillWithNoThreatNear) {
    MakeBot({0.0f, -0.5f});
    Mark("Bomb", {7.0f, 0.0f});
    Drive(std::make_unique<BotMoveLogicAvoid>());  // reach at most 6
    EXPECT_EQ(Push(), Vector2::Zero());
}

TEST_F(StrategyTest, MoveToNearestStopsCloseToItAndSlowsOverTime) {
    MakeBot({0.0f, -0.5f});
    Mark("BotMovePoint", {0.0f, 5.0f});
    GameObject& nearest = Mark("BotMovePoint", {3.0f, 0.0f});
    auto& logic = Drive(std::make_unique<BotMoveLogicMoveToNearlerst>());
    logic.Speed = 0.6f;
    ExpectDirection(Push(), {1.0f, 0.0f});
    nearest.GetTransform().SetPosition({0.3f, 0.0f, 0.0f});
    EXPECT_EQ(Push(), Vector2::Zero());
    for (int step = 2; step < 500; ++step) {
        app.Step(0.02f);
    }
    EXPECT_NEAR(logic.Speed, 0.5f, 1e-4f);  // 10 seconds of play
}

TEST_F(StrategyTest, ClickerStepsRightAboutEveryQuarterSecond) {
    GameObject& bot = MakeBot({0.0f, 0.0f});
    Drive(std::make_unique<BotMoveLogicClicker>());
    constexpr int Steps = 3000;  // 60 seconds
    for (int step = 0; step < Steps; ++step) {
        app.Step(0.02f);
    }
    // Each tap is one step of the hero's Speed (1) to the right.
    const float taps = bot.GetTransform().Position().x;
    EXPECT_NEAR(taps, std::round(taps), 1e-3f);
    const float interval = 60.0f / taps;
    EXPECT_GT(interval, 0.2f);
    EXPECT_LT(interval, 0.26f);
}

TEST_F(StrategyTest, RacerLapsItsPointsAndMaySkipOne) {
    GameObject& bot = MakeBot({0.0f, -0.5f});
    for (int index = 1; index <= 5; ++index) {
        GameObject& point = Mark("BotMovePoint", {3.0f * static_cast<float>(index), 0.0f});
        point.AddComponent<BotMovePointIndex>().Index = index;
    }
    auto& logic = Drive(std::make_unique<BotMoveLogicMoveThroughPoints>());
    ExpectDirection(Push(), {1.0f, 0.0f});  // towards point 1
    EXPECT_EQ(logic.CurrentPoint(), 0);

    auto standAt = [&](float x) {
        bot.GetTransform().SetPosition({x, -0.5f, 0.0f});
        return Push();
    };
    EXPECT_EQ(standAt(3.0f), Vector2::Zero());  // point 1 reached
    EXPECT_EQ(logic.CurrentPoint(), 1);
    standAt(9.0f);  // point 3, with point 2 missed
    EXPECT_EQ(logic.CurrentPoint(), 3);
    standAt(15.0f);  // point 5 (3 + 2)
    EXPECT_EQ(logic.CurrentPoint(), 5);
    // A new lap: points 1 and 2 are the candidates, so the bot heads back.
    ExpectDirection(standAt(15.0f), {-1.0f, 0.0f});
    EXPECT_EQ(logic.CurrentPoint(), 0);
}

TEST_F(StrategyTest, FlappyFlapsBelowTheTargetHeightThenWaits) {
    MakeBot({0.0f, -3.0f}, true);  // centre at y = -2.5, no route point: target height 0
    Drive(std::make_unique<BotMoveLogicFlappyBird>());
    int flaps = 0;
    for (int step = 0; step < 26; ++step) {
        if (StepOnce().y > JumpSpeed) {
            ++flaps;
        }
    }
    // A flap, then 0.25 s of waiting (13 steps), then the next: two flaps in 26 steps.
    EXPECT_EQ(flaps, 2);
}

TEST_F(StrategyTest, FlappyFollowsTheNearestPointNotFarBehind) {
    MakeBot({0.0f, -0.5f}, true);         // centre at the origin
    Mark("BotMovePoint", {-2.5f, 5.0f});  // too far behind
    Mark("BotMovePoint", {3.0f, -1.0f});
    Drive(std::make_unique<BotMoveLogicFlappyBird>());
    EXPECT_LT(StepOnce().y, JumpSpeed);
}

}  // namespace
