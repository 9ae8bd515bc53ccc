/*
 * Scripts key, button, pointer and axis changes and checks what Input reports after each app step.
 * A change is queued for a given frame, or for the next one when no frame is named, and becomes
 * readable only once App::Step has run that frame. The static accessors read whichever app is in
 * scope, so the tests also cover two apps side by side and no app at all.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "platform/engine/App.h"
#include "platform/engine/WorldView.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ReleaseContracts.h"

namespace {

// Members initialise in this order: the app exists first, the script is installed into it, and
// then its Input is looked up.
struct InputTest : ::testing::Test {
    App app{App::Options{"input", 1}};
    ScriptedInput& script = ScriptedInput::Install(app);
    Input& input = *app.Find<Input>();
};

struct SwitchReading {
    bool Held;
    bool Down;
    bool Up;
};

TEST_F(InputTest, KeyAndButtonEdgesLastExactlyOneFrame) {
    // The second argument is a frame number, and the first Step is frame 1. Held from 2 to 4
    // therefore means down on 2, held on 2 and 3, and up on 4.
    script.PressKey(KeyCode::N, 2);
    script.ReleaseKey(KeyCode::N, 4);
    script.PressButton("JumpButton", 2);
    script.ReleaseButton("JumpButton", 4);
    const SwitchReading expected[] = {
        {false, false, false},  // frame 1
        {true, true, false},    // 2: went down
        {true, false, false},   // 3: still held
        {false, false, true},   // 4: went up
        {false, false, false},  // 5
    };
    for (const SwitchReading& want : expected) {
        app.Step(0.02f);
        SCOPED_TRACE("frame " + std::to_string(app.GetTimeState().FrameCount));
        EXPECT_EQ(input.Key(KeyCode::N), want.Held);
        EXPECT_EQ(input.KeyDown(KeyCode::N), want.Down);
        EXPECT_EQ(input.KeyUp(KeyCode::N), want.Up);
        EXPECT_EQ(input.Button("JumpButton"), want.Held);
        EXPECT_EQ(input.ButtonDown("JumpButton"), want.Down);
        EXPECT_EQ(input.ButtonUp("JumpButton"), want.Up);
        // A key that was never scripted must stay neutral while another one changes.
        EXPECT_FALSE(input.KeyDown(KeyCode::M));
    }
}

TEST_F(InputTest, PressAndReleaseInOneFrameReadsAsDownAndUp) {
    script.PressPointer({10, 20});
    script.ReleasePointer({30, 40});
    app.Step(0.02f);
    EXPECT_TRUE(input.PointerDown());
    EXPECT_TRUE(input.PointerUp());
    // Both edges are kept although the pointer ends the frame released, so a very quick click is
    // not lost. The position is the last one given.
    EXPECT_FALSE(input.PointerHeld());
    EXPECT_EQ(input.PointerPosition(), Vector2(30, 40));
    app.Step(0.02f);
    EXPECT_FALSE(input.PointerDown());
    EXPECT_FALSE(input.PointerUp());
}

TEST_F(InputTest, ChangesScriptedForPastFramesArriveAtTheNextFrame) {
    app.Step(0.02f);
    app.Step(0.02f);
    // Two frames have run, so the press lands on frame 3 and its release one frame later, on frame
    // 4. The tap keeps both edges instead of collapsing into one frame.
    script.TapKey(KeyCode::Space, 1);  // frame 1 has passed
    app.Step(0.02f);
    EXPECT_TRUE(input.KeyDown(KeyCode::Space));
    app.Step(0.02f);
    EXPECT_TRUE(input.KeyUp(KeyCode::Space));
}

TEST_F(InputTest, AxesAreClampedAndSanitised) {
    struct Case {
        float Given;
        float Read;
    } cases[] = {{0.5f, 0.5f},
                 {2.0f, 1.0f},
                 {-3.0f, -1.0f},
                 {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    // An axis that was never set reads 0, without an error.
    EXPECT_EQ(input.Axis("Horizontal"), 0.0f);
    for (const Case& c : cases) {
        script.SetAxis("Horizontal", c.Given);
        app.Step(0.02f);
        // Values outside -1 to 1 are cut to the nearest limit, and NaN becomes 0 so that it cannot
        // spread into movement.
        EXPECT_EQ(input.Axis("Horizontal"), c.Read) << "given " << c.Given;
    }
    EXPECT_EQ(input.Axis("Vertical"), 0.0f);
}

TEST_F(InputTest, StaticAccessorsReadTheRunningApp) {
    App other{App::Options{"other", 2}};
    ScriptedInput::Install(other);
    script.PressKey(KeyCode::I);
    script.SetAxis("Vertical", -1.0f);
    app.Step(0.02f);
    other.Step(0.02f);
    {
        App::Scope scope(app);
        EXPECT_TRUE(Input::GetKeyDown(KeyCode::I));
        EXPECT_EQ(Input::GetAxis("Vertical"), -1.0f);
    }
    // The first scope has ended with its block, so the same static calls now reach the other app,
    // which received no input.
    App::Scope scope(other);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::I));
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST(InputWithoutApp, ReadsAreNeutralAndTheBrokenContractIsSaidOnce) {
    // Under this guard a broken contract is logged and the read still returns a neutral value.
    // Three reads give one error.
    ReleaseContracts release;
    LogCapture log;
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::N));
    EXPECT_FALSE(Input::GetButton("JumpButton"));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_THAT(log.Errors(), ErrorsAre({"Broken contract: Input was read outside an app"}));
}

TEST_F(InputTest, PointerWorldPositionGoesThroughTheAppsWorldView) {
    struct HalfScale : WorldView {
        Vector2 ScreenToWorld(Vector2 screen) const override {
            // For the pointer at (960, 540) this gives (480 + 1, 270 + 2) = (481, 272). The offset
            // makes the result differ from plain scaling.
            return screen * 0.5f + Vector2{1, 2};
        }
    };
    script.MovePointer({960, 540});
    app.Step(0.02f);
    LogCapture log;
    EXPECT_EQ(input.PointerWorldPosition(), Vector2::Zero());  // no view yet: the origin
    EXPECT_EQ(input.PointerWorldPosition(), Vector2::Zero());
    // Said once, not once per read.
    EXPECT_THAT(log.Errors(), ErrorsAre({"read in an app without a world view"}));
    // Installed after the failed reads and used by the next one without a step, so the view must
    // be looked up at each read and its earlier absence not remembered.
    app.Install<WorldView>(std::make_unique<HalfScale>());
    EXPECT_EQ(input.PointerWorldPosition(), Vector2(481, 272));
}

}  // namespace
