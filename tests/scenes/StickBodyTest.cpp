#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "app/fourfold/GameSimulation.h"
#include "heroes/PlatformerPlayerController.h"
#include "heroes/StickBody.h"
#include "match/GameHintPanelController.h"
#include "platform/engine/App.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"

namespace {

// What the player's controls show in the frame after a strategy's call on the stick body.
struct Controls {
    float Horizontal = 0.0f;
    float Vertical = 0.0f;
    bool Jump = false;
    bool Tap = false;
};

struct StickCase {
    const char* Name;
    const char* Scene;
    // The strategy's call; `dt` is the physics step time.
    std::function<void(StickBody&, float dt)> Call;
    Controls Expected;
};

void PrintTo(const StickCase& c, std::ostream* out) {
    *out << c.Name;
}

class StickBodyTest : public ::testing::TestWithParam<StickCase> {};

// A strategy's calls become the controls a person holds: a move per step is the stick at the
// move's length per second (a full stick at most), on a reversed stick the other way; a stop
// lets it go; a jump is one press of the jump button, whatever its multiplier; a direct step is
// a tap of the screen.
TEST_P(StickBodyTest, StrategyCallsBecomeStickAndButtons) {
    const StickCase& c = GetParam();
    GameSimulation game{GameSimulation::Options{}};
    App& app = game.AddClient("player");
    App::Scope scope(app);
    ASSERT_TRUE(app.LoadSceneNow(c.Scene));
    auto* driver = app.GetScene().FindObjectOfType<PlatformerPlayerController>();
    ASSERT_NE(driver, nullptr);
    // In play the hint panel is gone and the screen free for a tap.
    if (auto* hint = app.GetScene().FindObjectOfType<GameHintPanelController>()) {
        hint->GetGameObject().SetActive(false);
    }
    ScriptedInput& input = GameSimulation::InputOf(app);
    StickBody body(input, *driver);
    // A stick held before the call, which a stop or a move replaces.
    input.SetAxis(PlatformerPlayerController::HorizontalAxis, 0.3f);
    input.SetAxis(PlatformerPlayerController::VerticalAxis, 0.3f);
    c.Call(body, Time::FixedDeltaTime());
    app.Step(1.0f / 30.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis(PlatformerPlayerController::HorizontalAxis),
                    c.Expected.Horizontal);
    EXPECT_FLOAT_EQ(Input::GetAxis(PlatformerPlayerController::VerticalAxis), c.Expected.Vertical);
    EXPECT_EQ(Input::GetButtonDown(PlatformerPlayerController::JumpButton), c.Expected.Jump);
    EXPECT_EQ(Input::GetPointerDown(), c.Expected.Tap);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, StickBodyTest,
    ::testing::Values(StickCase{"MoveIsTheStick",
                                "GameScene_GhostRun",
                                [](StickBody& b, float dt) {
                                    b.MovePhysics({0.7f * dt, -0.35f * dt, 0.0f});
                                },
                                {0.7f, -0.35f, false, false}},
                      StickCase{"MoveOnAReversedStick",
                                "GameScene_InverseRun",
                                [](StickBody& b, float dt) {
                                    b.MovePhysics({-0.5f * dt, 0.5f * dt, 0.0f});
                                },
                                {0.5f, -0.5f, false, false}},
                      StickCase{"LongMoveIsAFullStick",
                                "GameScene_IceRun",
                                [](StickBody& b, float dt) {
                                    b.MovePhysics({2.0f * dt, 0.0f, 0.0f});
                                },
                                {1.0f, 0.0f, false, false}},
                      StickCase{"StopLetsGo",
                                "GameScene_GhostRun",
                                [](StickBody& b, float) { b.StopMove(); },
                                {0.0f, 0.0f, false, false}},
                      StickCase{"JumpIsThePress",
                                "GameScene_RunAndJump",
                                [](StickBody& b, float) { b.Jump(2.0f); },
                                {0.3f, 0.3f, true, false}},
                      StickCase{"StepIsATap",
                                "GameScene_ClickRaceShort",
                                [](StickBody& b, float) {
                                    b.Move({1.0f, 0.0f});
                                },
                                {0.3f, 0.3f, false, true}}),
    [](const auto& param) { return std::string(param.param.Name); });

}  // namespace
