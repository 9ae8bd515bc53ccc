#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

#include "app/fourfold/Autopilot.h"
#include "app/fourfold/GameSimulation.h"
#include "platform/engine/App.h"
#include "platform/engine/Scene.h"

namespace {

struct FlapCase {
    const char* Name;
    float Height;
    float VerticalSpeed;
    bool Flaps;
};

void PrintTo(const FlapCase& c, std::ostream* out) {
    *out << c.Name;
}

class FlapDueTest : public ::testing::TestWithParam<FlapCase> {};

// Aiming at height 0, a flappy hero flaps when it is about to sink below the band around its
// aim, and leaves it alone inside the band or while a flap still carries it up.
TEST_P(FlapDueTest, FlapsWhenAboutToSinkBelowTheBand) {
    const FlapCase& c = GetParam();
    EXPECT_EQ(Autopilot::FlapDue(c.Height, c.VerticalSpeed, 0.0f), c.Flaps);
}

INSTANTIATE_TEST_SUITE_P(Cases, FlapDueTest,
                         ::testing::Values(FlapCase{"WellBelowAndFalling", -1.0f, -2.0f, true},
                                           FlapCase{"WellBelowAndStill", -1.0f, 0.0f, true},
                                           FlapCase{"AtTheAim", 0.0f, 0.0f, false},
                                           FlapCase{"JustBelowInsideTheBand", -0.1f, 0.0f, false},
                                           FlapCase{"BelowButStillRisingFast", -0.5f, 4.0f, false},
                                           FlapCase{"AboveButFallingFast", 0.5f, -4.0f, true},
                                           FlapCase{"AboveAndRising", 1.0f, 2.0f, false}),
                         [](const auto& param) { return std::string(param.param.Name); });

struct GapCase {
    const char* Name;
    float HeroX;
    std::optional<float> GapY;  // the route point aimed at, by its height
};

void PrintTo(const GapCase& c, std::ostream* out) {
    *out << c.Name;
}

class NextGapTest : public ::testing::TestWithParam<GapCase> {};

// With gaps whose route points lie at x = 2 (height 1), x = 6 (height -1) and x = 11 (height
// 2), listed out of order, the hero aims at the nearest gap ahead that it has not yet flown
// clear of: still the gap it is in until it is past the pipe.
TEST_P(NextGapTest, AimsAtTheNearestGapNotYetCleared) {
    const GapCase& c = GetParam();
    GameSimulation game;
    App& app = game.AddClient("pilot");
    App::Scope scope(app);
    for (Vector3 at : {Vector3{6, -1, 0}, Vector3{11, 2, 0}, Vector3{2, 1, 0}}) {
        GameObject& point = app.GetScene().CreateObject("RoutePoint");
        point.SetTag("BotMovePoint");
        point.GetTransform().SetPosition(at);
    }
    const std::optional<Vector2> gap = Autopilot::NextGap(app.GetScene(), {c.HeroX, 0.0f});
    ASSERT_EQ(gap.has_value(), c.GapY.has_value());
    if (gap) {
        EXPECT_FLOAT_EQ(gap->y, *c.GapY);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NextGapTest,
                         ::testing::Values(GapCase{"BeforeTheFirst", -5.0f, 1.0f},
                                           GapCase{"InsideTheFirstPipe", 2.9f, 1.0f},
                                           GapCase{"ClearOfTheFirst", 3.3f, -1.0f},
                                           GapCase{"BetweenTheLastTwo", 8.0f, 2.0f},
                                           GapCase{"PastTheLast", 12.5f, std::nullopt}),
                         [](const auto& param) { return std::string(param.param.Name); });

}  // namespace
