#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/fourfold/GameSimulation.h"
#include "heroes/PlatformerPlayerController.h"
#include "heroes/StickBody.h"
#include "match/GameHintPanelController.h"
#include "platform/engine/App.h"
#include "platform/engine/Component.h"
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

// Asks the stick body for a jump in a physics step every few steps and counts the steps until
// the input driver acts on it: the first step after the frame whose update sees the press.
class JumpDelayProbe : public Component {
public:
    StickBody* Body = nullptr;
    std::vector<int> DelaySteps;
    std::vector<float> Latencies;

    void FixedUpdate() override {
        ++_steps;
        if (_seen) {
            DelaySteps.push_back(_steps - _askedAt);
            _seen = false;
            _asked = false;
        }
        if (!_asked && _steps % 7 == 0) {
            Body->Jump(1.0f);
            Latencies.push_back(Body->Latency());
            _askedAt = _steps;
            _asked = true;
        }
    }
    void Update() override {
        if (_asked && Input::GetButtonDown(PlatformerPlayerController::JumpButton)) {
            _seen = true;
        }
    }

private:
    int _steps = 0;
    int _askedAt = 0;
    bool _asked = false;
    bool _seen = false;
};

class StickLatencyTest : public ::testing::TestWithParam<float> {};

// What the body reports as its lateness, asked in a physics step as the strategies ask it, is
// the mean time from a call to the hero acting on it, at any frame rate.
TEST_P(StickLatencyTest, LatencyIsTheMeanDelayOfACallMadeInAStep) {
    const float frame = GetParam();
    GameSimulation game{GameSimulation::Options{}};
    App& app = game.AddClient("player");
    App::Scope scope(app);
    ASSERT_TRUE(app.LoadSceneNow("GameScene_Airplanes"));
    auto* driver = app.GetScene().FindObjectOfType<PlatformerPlayerController>();
    ASSERT_NE(driver, nullptr);
    StickBody body(GameSimulation::InputOf(app), *driver);
    auto& probe = app.GetScene().CreateObject("Probe").AddComponent<JumpDelayProbe>();
    probe.Body = &body;
    for (int i = 0; i < 300; ++i) {
        app.Step(frame);
    }
    ASSERT_FALSE(probe.DelaySteps.empty());
    float delay = 0.0f;
    for (int steps : probe.DelaySteps) {
        delay += static_cast<float>(steps) * Time::FixedDeltaTime();
    }
    delay /= static_cast<float>(probe.DelaySteps.size());
    for (float latency : probe.Latencies) {
        EXPECT_NEAR(latency, delay, 0.25f * Time::FixedDeltaTime()) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(FrameRates, StickLatencyTest,
                         ::testing::Values(1.0f / 30.0f, 1.0f / 60.0f));

}  // namespace
