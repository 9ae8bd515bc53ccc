/*
 * Drives an Animator by hand through Advance and checks which state and clip it is in and how far
 * that clip has played. Most tests share one small controller, installed anew before each of them,
 * and then set parameters, play a state or swap clips. A changed parameter shows in the state only
 * after the next Advance, so the tests step between setting and checking. Unknown state names and
 * keys from another animator must log an error and leave the state or value as it was.
 */
#include <gtest/gtest.h>

#include "platform/engine/App.h"
#include "platform/render/Animator.h"
#include "tests/support/LogCapture.h"

namespace {

using Mode = AnimatorConditionMode;

// A hero-like controller: idle, walking sideways while "horizontal" is not 0, an attack from
// any state on the "attack" trigger that returns to idle when done, and a one-shot "ScaleIn".
AnimatorController HeroController() {
    AnimatorController controller;
    // Each entry gives the state's name, its clip, the clip's length in seconds and whether it
    // loops. The lengths matter to the tests, which compute normalized times from them.
    controller.States = {{"idle", "idle", 1.0f, true},
                         {"walk_side", "walk_side", 0.5f, true},
                         {"attack", "attack", 0.4f, false},
                         {"ScaleIn", "scale_in", 0.25f, false}};
    // Order decides between transitions that are due together: attack stands first, so from idle
    // with the trigger set and "horizontal" at 1 the animator goes to attack, not walk_side. An
    // empty source matches any state. The last entry has no condition, so its true flag is what
    // holds it back until the whole clip (1.0) has played; without it attack would end at the next
    // Advance.
    controller.Transitions = {
        {"", "attack", {{"attack", Mode::Trigger, 0}}, false, 1.0f},
        {"idle", "walk_side", {{"horizontal", Mode::NotEqual, 0}}, false, 1.0f},
        {"walk_side", "idle", {{"horizontal", Mode::Equals, 0}}, false, 1.0f},
        {"attack", "idle", {}, true, 1.0f},
    };
    return controller;
}

struct AnimatorTest : ::testing::Test {
    // Members are built in this order: the scope needs the app, and the animator is created while
    // the scope is active.
    App app{App::Options{"animator", 1}};
    App::Scope scope{app};
    Animator& animator = app.GetScene().CreateObject("hero").AddComponent<Animator>();
    void SetUp() override { animator.SetController(HeroController()); }
};

TEST_F(AnimatorTest, IntegerParameterDrivesTransitions) {
    EXPECT_EQ(animator.CurrentState(), "idle");
    EXPECT_EQ(animator.GetInteger("horizontal"), 0);
    animator.SetInteger("horizontal", -1);
    animator.Advance(0.1f);
    EXPECT_EQ(animator.CurrentState(), "walk_side");
    animator.Advance(0.1f);
    EXPECT_EQ(animator.CurrentState(), "walk_side");
    // The step that entered walk_side left it at time 0, so only the second step counts: 0.1 s of
    // a 0.5 s clip is 0.2.
    EXPECT_NEAR(animator.NormalizedTime(), 0.2f, 1e-5f);
    animator.SetInteger("horizontal", 0);
    animator.Advance(0.1f);
    EXPECT_EQ(animator.CurrentState(), "idle");
}

TEST_F(AnimatorTest, TriggerIsConsumedOnceAndResetCancelsIt) {
    animator.SetTrigger("attack");
    EXPECT_TRUE(animator.IsTriggerSet("attack"));
    // This step only enters attack, at time 0. The two steps of 0.2 s below then add up to the
    // clip's 0.4 s.
    animator.Advance(0.1f);
    EXPECT_EQ(animator.CurrentState(), "attack");
    EXPECT_FALSE(animator.IsTriggerSet("attack"));
    animator.Advance(0.2f);
    EXPECT_EQ(animator.CurrentState(), "attack");  // not re-entered without a new trigger
    animator.Advance(0.2f);                        // the clip is over: back to idle
    EXPECT_EQ(animator.CurrentState(), "idle");

    animator.SetTrigger("attack");
    // No Advance runs between the two calls, so the any-state transition never sees the trigger.
    animator.ResetTrigger("attack");
    animator.Advance(0.1f);
    EXPECT_EQ(animator.CurrentState(), "idle");
}

TEST_F(AnimatorTest, PlayStartsAStateFromItsBeginning) {
    animator.Play("ScaleIn");
    // Twice the clip's 0.25 s, so a time that was not held at the end would read 2.0 here.
    animator.Advance(0.5f);
    EXPECT_EQ(animator.CurrentState(), "ScaleIn");
    EXPECT_EQ(animator.NormalizedTime(), 1.0f);  // a one-shot holds at its end
    animator.Play("ScaleIn");
    EXPECT_EQ(animator.NormalizedTime(), 0.0f);

    LogCapture log;
    // A refused Play must not disturb the running state, which is why ScaleIn is still expected
    // below.
    animator.Play("no_such_state");
    EXPECT_THAT(log.Errors(), ErrorsAre({"Play(\"no_such_state\") names no state"}));
    EXPECT_EQ(animator.CurrentState(), "ScaleIn");
}

TEST_F(AnimatorTest, UpdateAdvancesByTheFrameTime) {
    // No direct Advance here: the app's frame has to reach the animator by itself. The idle clip
    // lasts 1 s, so 0.25 s is also 0.25 normalized.
    app.Step(0.25f);
    EXPECT_NEAR(animator.NormalizedTime(), 0.25f, 1e-5f);
}

TEST_F(AnimatorTest, OverrideSwapsClipsAndKeepsTheStateMachine) {
    animator.SetInteger("horizontal", 1);
    animator.Advance(0.1f);
    // The override arrives while walk_side is playing, so the clip has to change without a new
    // entry into the state.
    animator.SetOverride({"skin-2", {{"walk_side", "skin2_walk_side"}}});
    EXPECT_EQ(animator.CurrentState(), "walk_side");
    EXPECT_EQ(animator.CurrentClip(), "skin2_walk_side");
    // "horizontal" is still 1, but with no Advance in between nothing moves the animator on from
    // idle.
    animator.Play("idle");
    EXPECT_EQ(animator.CurrentClip(), "idle");  // not overridden
    animator.ClearOverride();
    animator.Play("walk_side");
    EXPECT_EQ(animator.CurrentClip(), "walk_side");
}

TEST_F(AnimatorTest, TransitionsToUnknownStatesAreReportedAndIgnored) {
    AnimatorController broken = HeroController();
    // Placed first, with no condition and no wait for the clip's end, this transition would be
    // taken at the first Advance if it were not ignored.
    broken.Transitions.insert(broken.Transitions.begin(), {"idle", "missing", {}, false, 1.0f});
    LogCapture log;
    animator.SetController(broken);
    EXPECT_THAT(log.Errors(), ErrorsAre({"transition idle -> missing names no state \"missing\""}));
    animator.Advance(0.1f);
    EXPECT_EQ(animator.CurrentState(), "idle");
}

// A key stands for its name in the animator that made it; another animator's key is refused.
TEST_F(AnimatorTest, KeysActAsTheirNames) {
    const AnimatorKey horizontal = animator.KeyOf("horizontal");
    EXPECT_EQ(animator.KeyOf("horizontal"), horizontal);
    animator.SetInteger(horizontal, -1);
    EXPECT_EQ(animator.GetInteger("horizontal"), -1);
    animator.Advance(0.1f);
    EXPECT_EQ(animator.CurrentState(), "walk_side");
    animator.SetTrigger(animator.KeyOf("attack"));
    EXPECT_TRUE(animator.IsTriggerSet("attack"));

    Animator& other = app.GetScene().CreateObject("other").AddComponent<Animator>();
    LogCapture log;
    other.SetInteger(horizontal, 3);
    // The refused write stored nothing, and the refused read falls back to 0 while logging the
    // second of the two errors expected below.
    EXPECT_EQ(other.GetInteger(horizontal), 0);
    EXPECT_THAT(log.Errors(),
                ErrorsAre({"was not made by this animator", "was not made by this animator"}));
}

// Parameters live in the animator, not in its controller: values and triggers set before a
// controller (or under a name no condition uses yet) drive the controller set afterwards.
TEST(AnimatorParametersTest, ValuesSetBeforeAControllerDriveIt) {
    App app{App::Options{"animator", 1}};
    App::Scope scope{app};
    // Built without the fixture, whose SetUp would install a controller before any parameter could
    // be set.
    Animator& animator = app.GetScene().CreateObject("hero").AddComponent<Animator>();
    animator.SetInteger("horizontal", 1);
    animator.SetTrigger("unused");
    animator.SetController(HeroController());
    EXPECT_EQ(animator.GetInteger("horizontal"), 1);
    EXPECT_TRUE(animator.IsTriggerSet("unused"));
    animator.Advance(0.1f);
    EXPECT_EQ(animator.CurrentState(), "walk_side");

    animator.SetTrigger("attack");
    AnimatorController renamed = HeroController();
    // The indices follow the order in HeroController: state 2 is attack, transition 0 enters it
    // and transition 3 leaves it. All three must be renamed together, or a transition would name a
    // missing state.
    renamed.States[2].Name = "swing";
    renamed.Transitions[0].To = "swing";
    renamed.Transitions[3].From = "swing";
    animator.SetController(renamed);
    // Setting a controller starts again at idle, although the animator was in walk_side. The
    // pending trigger and "horizontal" survive the swap, and the trigger's transition wins because
    // it is listed first.
    EXPECT_EQ(animator.CurrentState(), "idle");
    animator.Advance(0.1f);
    EXPECT_EQ(animator.CurrentState(), "swing");
    EXPECT_FALSE(animator.IsTriggerSet("attack"));
    EXPECT_EQ(animator.GetInteger("horizontal"), 1);
}

}  // namespace
