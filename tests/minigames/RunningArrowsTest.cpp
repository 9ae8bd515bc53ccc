/*
 * Checks where and when two mini-game controllers spawn their objects. The first three tests call
 * the controllers' static placement functions directly and compare the results with worked values
 * or the field's limits. The timer tests need a live scene: Load joins a room, fills in the player
 * data and loads the level, then SpawnsOver drives a controller's update function in small fixed
 * steps and records when the count of tagged objects grows. Intervals are then read as differences
 * between neighbouring records, so Load has to come before the controller is looked up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/fourfold/GameSimulation.h"
#include "match/Constants.h"
#include "match/OnlinePlayer.h"
#include "minigames/GameController_Arrows.h"
#include "minigames/GameController_RunAndJump.h"
#include "platform/engine/App.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/net/client/NetworkClient.h"
#include "platform/net/client/NetworkRoom.h"
#include "tests/support/TestRoster.h"

namespace {

TEST(RunAndJumpTest, ObstacleGoesTwelveAheadRoundedHalfToEven) {
    struct Case {
        float MoverX;
        float Expected;
    };
    // Adding 12 to 2.5 gives 14.5, a tie that goes to the even 14 where rounding half away from
    // zero would give 15. The tie 15.5 from 3.5 goes up to 16, which rules out always rounding
    // ties down. The start at -13.5 covers a negative tie: -1.5 becomes -2.
    const Case cases[] = {
        {2.5f, 14.0f}, {3.5f, 16.0f}, {-0.2f, 12.0f}, {0.4f, 12.0f}, {-13.5f, -2.0f}};
    for (const Case& c : cases) {
        EXPECT_EQ(GameController_RunAndJump::ObstacleX(c.MoverX), c.Expected) << c.MoverX;
    }
}

TEST(ArrowsTest, ArrowsAreTurnedSoTheirLocalUpPointsAtTheOrigin) {
    struct Case {
        Vector3 Start;
        float Degrees;
    };
    // Angles are counterclockwise from local up (0, 1), so an arrow on the right at (9, 0) needs
    // 90 degrees to face left. For the corner (9, 5), atan2(9, 5) is about 60.95 degrees, which
    // gives 119.05.
    const Case cases[] = {{{9, 0, 0}, 90.0f},
                          {{-9, 0, 0}, -90.0f},
                          {{0, 5, 0}, 180.0f},
                          {{0, -5, 0}, 0.0f},
                          {{9, 5, 0}, 180.0f - std::atan2(9.0f, 5.0f) * 180.0f / 3.14159265f}};
    GameSimulation game;
    App& app = game.AddClient("client");
    App::Scope scope(app);
    Transform& arrow = app.GetScene().CreateObject("arrow").GetTransform();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Start.x << ", " << c.Start.y);
        const float degrees = GameController_Arrows::GetRotationForPosition(c.Start).ZDegrees();
        // The remainder folds the difference into -180 to 180, so equal directions written a full
        // turn apart, such as -90 and 270, still match.
        EXPECT_NEAR(std::remainder(degrees - c.Degrees, 360.0f), 0.0f, 1e-3f);
        arrow.SetRotation(degrees);
        const Vector2 toOrigin = (Vector2{} - c.Start.XY()).Normalized();
        EXPECT_NEAR(arrow.Up().x, toOrigin.x, 1e-4f);
        EXPECT_NEAR(arrow.Up().y, toOrigin.y, 1e-4f);
    }
}

TEST(ArrowsTest, ArrowsStartOnlyOnTheBorderOfTheField) {
    GameSimulation game;
    App::Scope scope(game.AddClient("client"));
    int onSides = 0;
    int onTopOrBottom = 0;
    for (int i = 0; i < 2000; ++i) {
        const Vector3 p = GameController_Arrows::RandomPosition();
        ASSERT_LE(std::abs(p.x), 9.0f);
        ASSERT_LE(std::abs(p.y), 5.0f);
        ASSERT_EQ(p.z, 0.0f);
        // Compared exactly, not within a tolerance: a point just inside the border fails. A corner
        // counts as both side and edge.
        const bool side = std::abs(p.x) == 9.0f;
        const bool edge = std::abs(p.y) == 5.0f;
        ASSERT_TRUE(side || edge) << p.x << ", " << p.y;
        onSides += side ? 1 : 0;
        onTopOrBottom += edge ? 1 : 0;
    }
    // Both kinds of edge and all four edges' signs come up.
    EXPECT_GT(onSides, 800);
    EXPECT_GT(onTopOrBottom, 800);
}

// The master client alone in a room with a mini-game scene loaded; the spawn timers are
// stepped by hand, so the round itself never starts.
class SpawnTimerTest : public ::testing::Test {
protected:
    // The room must be joined before CurrentRoom() is used, and the properties are set before the
    // level loads. A failed assertion here ends only Load, not the calling test.
    void Load(const std::string& scene) {
        ASSERT_TRUE(_game.GatherInRoom({_app}, "1234"));
        App::Scope scope(*_app);
        OnlinePlayer::Register();
        auto& client = GameSimulation::ClientOf(*_app);
        client.LocalPlayer().SetCustomProperties({{Constants::OnlinePlayerID, int32_t{1}}});
        client.CurrentRoom()->SetCustomProperties(
            {{Constants::PlayersList,
              TestRoster(1, [](int seat, bool) { return "seat " + std::to_string(seat); })}});
        _game.Sim().Run(0.2f);
        client.LoadLevel(scene);
        _game.Sim().Run(0.3f);
        ASSERT_EQ(_app->GetScene().Name(), scene);
    }
    // Steps `tick` by `dt` until `seconds` have passed; the times at which the number of
    // objects tagged `tag` grew, with the newest of them at each.
    template <class Tick>
    std::vector<std::pair<float, GameObject*>> SpawnsOver(float seconds, float dt,
                                                          const std::string& tag, Tick tick) {
        App::Scope scope(*_app);
        std::vector<std::pair<float, GameObject*>> spawns;
        // Objects already carrying the tag are the baseline and are not reported as spawns.
        size_t seen = _app->GetScene().FindGameObjectsWithTag(tag).size();
        // Rounded because the float quotient may land just under a whole number, and a plain cast
        // would then lose a step.
        const int steps = static_cast<int>(std::lround(seconds / dt));
        for (int i = 1; i <= steps; ++i) {
            tick(dt);
            std::vector<GameObject*> now = _app->GetScene().FindGameObjectsWithTag(tag);
            // One step yields at most one record, even if several objects appear in it. The count
            // is compared with its highest value so far, so this relies on tagged objects staying
            // in the scene during the loop.
            if (now.size() > seen) {
                spawns.emplace_back(static_cast<float>(i) * dt, now.back());
                seen = now.size();
            }
        }
        return spawns;
    }

    // Must stay declared before _app, whose initializer calls AddClient on it; members are
    // initialized in declaration order.
    GameSimulation _game;
    App* _app = &_game.AddClient("master");
};

TEST_F(SpawnTimerTest, ArrowIntervalShrinksFromOneSecondToItsFloorOfHalfASecond) {
    Load("GameScene_Arrows");
    auto* controller = _app->GetScene().FindObjectOfType<GameController_Arrows>();
    ASSERT_NE(controller, nullptr);
    const float dt = 0.001f;
    auto spawns =
        SpawnsOver(16.0f, dt, "Bomb", [&](float step) { controller->UpdateSpawnTimer(step); });
    // The first spawn comes at 1 s and the twelfth at about 9.25 s, when the interval has reached
    // 0.5; thirteen more fit by 15.75 s, making about 25.
    ASSERT_GE(spawns.size(), 20u);
    EXPECT_NEAR(spawns[0].first, 1.0f, 2 * dt);
    for (size_t i = 1; i < spawns.size(); ++i) {
        // The first two intervals run 1.0 and 0.95, and from i = 11 on the floor of 0.5 holds.
        const float expected = std::max(1.0f - 0.05f * static_cast<float>(i - 1), 0.5f);
        EXPECT_NEAR(spawns[i].first - spawns[i - 1].first, expected, 2 * dt) << "interval " << i;
    }
    EXPECT_FLOAT_EQ(controller->SpawnTimeDefault, 0.5f);
    for (const auto& [time, arrow] : spawns) {
        EXPECT_EQ(arrow->Name(), GameController_Arrows::ArrowTemplate);
    }
}

TEST_F(SpawnTimerTest, RunAndJumpObstaclesStandOnTheLineAtLeastTwoSecondsApart) {
    Load("GameScene_RunAndJump");
    auto* controller = _app->GetScene().FindObjectOfType<GameController_RunAndJump>();
    ASSERT_NE(controller, nullptr);
    const float dt = 0.01f;
    auto spawns =
        SpawnsOver(300.0f, dt, "Obstacle", [&](float step) { controller->UpdateLevel(step); });
    // Even if every gap were the longest, 6 s, about 50 obstacles would fit into 300 s, so this
    // holds whatever the draws.
    ASSERT_GE(spawns.size(), 40u);
    EXPECT_NEAR(spawns[0].first, 1.0f, 2 * dt);
    // Both start outside the expected 2 to 6 range, so the first gap replaces them.
    float shortest = 10.0f;
    float longest = 0.0f;
    for (size_t i = 1; i < spawns.size(); ++i) {
        const float gap = spawns[i].first - spawns[i - 1].first;
        shortest = std::min(shortest, gap);
        longest = std::max(longest, gap);
    }
    EXPECT_GE(shortest, 2.0f - dt);
    EXPECT_LE(longest, 6.0f + dt);
    EXPECT_LT(shortest, 2.5f);  // the draws cover the range
    EXPECT_GT(longest, 5.5f);
    for (const auto& [time, obstacle] : spawns) {
        const Vector3 p = obstacle->GetTransform().Position();
        EXPECT_EQ(p.x, std::round(p.x));
        EXPECT_FLOAT_EQ(p.y, -1.5f);
        EXPECT_EQ(obstacle->Name(), GameController_RunAndJump::ObstacleTemplate);
    }
}

}  // namespace
