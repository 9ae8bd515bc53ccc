/*
 * Drives heroes built from the game's templates through a simulated client and checks where they
 * end up, how fast they go and which animation they show. Some tests call the move and animation
 * controllers directly and read the result without letting a frame pass; others push scripted
 * input through a PlatformerPlayerController, which has to be given its hero and started before
 * input acts. The shared fixture runs at 60 frames a second, while the held-input test builds its
 * own simulation with a longer frame. Floors and walls are placed by hand, so the expected numbers
 * follow from the box sizes written beside them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

#include "app/fourfold/GameSimulation.h"
#include "heroes/AnimationController.h"
#include "heroes/CharacterMoveController.h"
#include "heroes/PlatformerPlayerController.h"
#include "platform/engine/App.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/support/FieldSetter.h"

namespace {

// Shorter than the 0.02 s physics step, so a frame may pass without a physics step. Tests that
// need exactly one step per frame have to choose another frame time.
constexpr float Frame = 1.0f / 60.0f;

// One client app with the project's physics and assets, no room. Heroes come from the real
// templates; walls are static boxes on layer 0.
class HeroMovementTest : public ::testing::Test {
protected:
    // The scope makes the client the current app for the whole test body, so the tests need not
    // open one themselves.
    HeroMovementTest() : _app(&_game.AddClient("player")), _scope(*_app) {}

    // Static because it is called from the initializer of _game, before the fixture is fully
    // built.
    static GameSimulation::Options Options() {
        GameSimulation::Options options;
        options.FrameTime = Frame;
        return options;
    }

    // The frame that passes here also lets gravity act on the new hero. Tests that need it to hang
    // still switch gravity off afterwards, and clear its velocity where that matters.
    GameObject& Spawn(const std::string& templateName, Vector2 feet) {
        GameObject* hero = _app->Instantiate(templateName, {feet.x, feet.y, 0.0f});
        EXPECT_NE(hero, nullptr);
        _game.Sim().Step();  // the hero wakes and starts
        return *hero;
    }
    // A static box with its centre at `center`.
    Collider2D& Wall(Vector2 center, Vector2 size, bool trigger = false) {
        GameObject& wall = _app->GetScene().CreateObject("Wall");
        wall.GetTransform().SetPosition({center.x, center.y, 0.0f});
        auto& box = wall.AddComponent<BoxCollider2D>();
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        return box;
    }
    // The object's origin is at its feet, so the transform's position is used as it is, without z.
    static Vector2 Feet(GameObject& hero) {
        Vector3 p = hero.GetTransform().Position();
        return {p.x, p.y};
    }

    // The order of these three members matters: _app is taken from _game, and _scope from _app.
    // Destruction runs the other way, so the scope closes while the app it refers to still exists.
    GameSimulation _game{Options()};
    App* _app;
    App::Scope _scope;
};

// The Hero box spans x in [-0.4, 0.4] and y in [-0.01, 0.99] around its feet.
TEST_F(HeroMovementTest, DirectMoveSlidesAlongWallsAndStopsInCorners) {
    // Move is multiplied by the speed of 10, so 0.05 asks for 0.5 units. An axis that is blocked
    // should end at 0 while the free axis still gets its full 0.5.
    struct Case {
        const char* Name;
        bool Floor, SideWall, TriggerWall;
        Vector2 Move;      // before Speed (10)
        Vector2 Expected;  // where the feet end
    };
    const Case cases[] = {
        {"free diagonal", false, false, false, {0.05f, -0.05f}, {0.5f, -0.5f}},
        {"floor below: slides sideways", true, false, false, {0.05f, -0.05f}, {0.5f, 0.0f}},
        {"wall at the side: slides up", false, true, false, {0.05f, 0.05f}, {0.0f, 0.5f}},
        {"corner: stays", true, true, false, {0.05f, -0.05f}, {0.0f, 0.0f}},
        {"trigger never blocks", false, false, true, {0.05f, 0.05f}, {0.5f, 0.5f}},
        {"zero move: stays", true, false, false, {0.0f, 0.0f}, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        _app->GetScene().BeginBatch();
        std::vector<GameObject*> made;
        if (c.Floor) {
            // The top of this floor is at -0.52 + 0.5 = -0.02, which leaves 0.01 under the hero's
            // box. The hero therefore starts clear of the floor, and the gap stays within the
            // tolerance checked below.
            made.push_back(&Wall({0.0f, -0.52f}, {20.0f, 1.0f}).GetGameObject());
        }
        if (c.SideWall || c.TriggerWall) {
            // The near face is at 0.91 - 0.5 = 0.41, again 0.01 from the hero's box, whose side is
            // at 0.4. The trigger case uses the same place, so only the trigger flag differs.
            made.push_back(&Wall({0.91f, 0.0f}, {1.0f, 20.0f}, c.TriggerWall).GetGameObject());
        }
        _app->GetScene().EndBatch();
        GameObject& hero = Spawn("Hero", {0.0f, 0.0f});
        hero.GetComponent<Rigidbody2D>()->SetGravityScale(0.0f);
        // The position is read straight after this call with no frame in between, so Move itself
        // has to shift the transform.
        hero.GetComponent<CharacterMoveController>()->Move(c.Move);
        EXPECT_NEAR(Feet(hero).x, c.Expected.x, 0.01f);  // contact skin only
        EXPECT_NEAR(Feet(hero).y, c.Expected.y, 0.01f);
        made.push_back(&hero);
        for (GameObject* object : made) {
            object->Destroy();
        }
        // Every case builds at the same spot, so the old walls and hero are destroyed and a frame
        // passes before the next ones appear.
        _game.Sim().Step();
    }
}

TEST_F(HeroMovementTest, JumpIsRefusedInTheAirWhileRisingAndDuringCoolDown) {
    Wall({0.0f, -0.5f}, {40.0f, 1.0f});
    GameObject& hero = Spawn("HeroSide", {0.0f, 0.0f});
    auto& move = *hero.GetComponent<CharacterMoveController>();
    auto& body = *hero.GetComponent<Rigidbody2D>();
    _game.Sim().Run(0.5f);  // settles on the floor
    const Vector2 rest = body.Position();
    // A jump is an impulse, so the speed it gives is the power divided by the body's mass.
    const float liftoff = CharacterMoveController::DefaultJumpPower / body.Mass();

    struct Case {
        const char* Name;
        Vector2 Offset;
        float VerticalSpeed;
        bool CoolingDown;
    };
    // Each case breaks one condition for a jump and keeps the others met, so a refusal can only
    // come from that one.
    const Case cases[] = {
        {"in the air", {0.0f, 0.3f}, 0.0f, false},
        {"rising", {0.0f, 0.0f}, 0.5f, false},
        {"cooling down", {0.0f, 0.0f}, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        _game.Sim().Run(0.2f);  // any earlier cool-down is over
        // The first jump shows that a hero at rest here may jump. Place and speed are then put
        // back without a frame passing, which leaves the running cool-down as the only reason to
        // refuse the second.
        if (c.CoolingDown) {
            body.SetPosition(rest);
            body.SetVelocity({0.0f, 0.0f});
            move.Jump(1.0f);
            ASSERT_NEAR(body.Velocity().y, liftoff, 1e-3f);  // the first jump is taken
        }
        body.SetPosition(rest + c.Offset);
        body.SetVelocity({0.0f, c.VerticalSpeed});
        move.Jump(1.0f);
        // A jump that was taken would have changed the speed by about liftoff, so an unchanged
        // speed means it was refused.
        EXPECT_FLOAT_EQ(body.Velocity().y, c.VerticalSpeed);
    }
}

// A hero jumps from whatever the ground ray sees: solid colliders and triggers alike, except
// those on the layer that ray casts ignore. Its own colliders, the hammer's reach included,
// never count.
TEST_F(HeroMovementTest, JumpsFromEveryColliderTheGroundRaySees) {
    struct Case {
        const char* Name;
        bool Ground;
        bool Trigger;
        int Layer;
        bool WeaponOut;
        bool Jumps;
    };
    const Case cases[] = {
        {"solid ground", true, false, 0, false, true},
        {"trigger", true, true, 0, false, true},
        {"solid on the ignore-raycast layer", true, false, PhysicsSettings::IgnoreRaycastLayer,
         false, false},
        {"trigger on the ignore-raycast layer", true, true, PhysicsSettings::IgnoreRaycastLayer,
         false, false},
        {"nothing below, hammer out", false, false, 0, true, false},
    };
    // Nothing is destroyed between cases. Each one stands 10 units further along instead, and
    // since the grounds are 2 wide, a hero cannot stand over its neighbour's.
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Ground) {
            Collider2D& ground = Wall({x, -0.6f}, {2.0f, 1.0f}, c.Trigger);  // top 0.1 below
            ground.GetGameObject().SetLayer(c.Layer);
        }
        GameObject& hero = Spawn("HeroSide", {x, 0.0f});
        auto& body = *hero.GetComponent<Rigidbody2D>();
        // Without gravity the hero stays 0.1 above the ground, and over a trigger or empty space
        // it does not fall before the jump. Speed picked up during the spawn frame is cleared
        // further down.
        body.SetGravityScale(0.0f);
        if (c.WeaponOut) {
            // The hammer's collider sits on a child object that is switched on here. The frame
            // that follows gives it time to take effect before the ray is cast.
            hero.GetTransform().Find("AttackCollider")->GetGameObject().SetActive(true);
            _game.Sim().Step();
        }
        body.SetVelocity({0.0f, 0.0f});
        hero.GetComponent<CharacterMoveController>()->Jump(1.0f);
        const float liftoff = CharacterMoveController::DefaultJumpPower / body.Mass();
        EXPECT_FLOAT_EQ(body.Velocity().y, c.Jumps ? liftoff : 0.0f);
        x += 10.0f;
    }
}

TEST_F(HeroMovementTest, HeroCrossesTwentyUnitsInAboutTwoSeconds) {
    struct Case {
        const char* Template;
        bool UsePhysics;
        PlayerControlType Control;
    };
    const Case cases[] = {
        {"Hero", false, PlayerControlType::TopDown},
        {"HeroSide", true, PlayerControlType::Side},
    };
    // The floor reaches from -200 to 200, which covers both runs: they start at -150 and -50 and
    // go a little over 20 units.
    Wall({0.0f, -0.5f}, {400.0f, 1.0f});
    float startX = -150.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Template);
        GameObject& hero = Spawn(c.Template, {startX, 0.0f});
        GameObject& driverObject = _app->GetScene().CreateObject("Input");
        auto& driver = driverObject.AddComponent<PlatformerPlayerController>();
        SetField(driver, "_usePhysics", c.UsePhysics);
        SetField(driver, "_controlType", static_cast<int>(c.Control));
        driver.MoveController = hero.GetComponent<CharacterMoveController>();
        driver.StartGame();
        GameSimulation::InputOf(*_app).SetAxis(PlatformerPlayerController::HorizontalAxis, 1.0f);
        const float start = Feet(hero).x;
        const double began = _game.Sim().Now();
        // At a speed of 10, 20 units take 2 s. The limit of 4 s ends the run if the hero is stuck
        // or far too slow.
        ASSERT_TRUE(_game.Sim().RunUntil([&] { return Feet(hero).x - start >= 20.0f; }, 4.0f));
        EXPECT_NEAR(_game.Sim().Now() - began, 2.0f, 0.3f);
        // The scripted input belongs to the app, not to the driver, so the stick would stay pushed
        // after this case. The driver is destroyed before the hero because it points to the hero's
        // move controller.
        GameSimulation::InputOf(*_app).SetAxis(PlatformerPlayerController::HorizontalAxis, 0.0f);
        driverObject.Destroy();
        hero.Destroy();
        startX += 100.0f;
    }
}

TEST_F(HeroMovementTest, SideHeroJumpClearsAboutTwoUnits) {
    Wall({0.0f, -0.5f}, {40.0f, 1.0f});
    GameObject& hero = Spawn("HeroSide", {0.0f, 0.0f});
    GameObject& driverObject = _app->GetScene().CreateObject("Input");
    auto& driver = driverObject.AddComponent<PlatformerPlayerController>();
    SetField(driver, "_controlType", static_cast<int>(PlayerControlType::Side));
    driver.MoveController = hero.GetComponent<CharacterMoveController>();
    driver.StartGame();
    // The hero has to rest on the floor before its height is taken, or the peak would be measured
    // from a wrong base.
    _game.Sim().Run(0.5f);
    const float ground = Feet(hero).y;
    GameSimulation::InputOf(*_app).TapButton(PlatformerPlayerController::JumpButton);
    float peak = ground;
    // 90 frames are 1.5 s, long enough to hold the whole jump, so the last frame also shows the
    // landing.
    for (int i = 0; i < 90; ++i) {
        _game.Sim().Step();
        peak = std::max(peak, Feet(hero).y);
    }
    EXPECT_NEAR(peak - ground, 2.0f, 0.25f);
    EXPECT_NEAR(Feet(hero).y, ground, 0.05f);  // back on the floor
}

TEST_F(HeroMovementTest, InversedAxesAndWalkDirection) {
    GameObject& hero = Spawn("Hero", {0.0f, 0.0f});
    hero.GetComponent<Rigidbody2D>()->SetGravityScale(0.0f);
    auto& driver =
        _app->GetScene().CreateObject("Input").AddComponent<PlatformerPlayerController>();
    SetField(driver, "_inversed", true);
    driver.MoveController = hero.GetComponent<CharacterMoveController>();
    driver.StartGame();
    GameSimulation::InputOf(*_app).SetAxis(PlatformerPlayerController::HorizontalAxis, 1.0f);
    GameSimulation::InputOf(*_app).SetAxis(PlatformerPlayerController::VerticalAxis, 1.05f);
    _game.Sim().Run(0.5f);
    // Half a second at speed 10 gives about -5 on each axis. A diagonal shortened to length 1
    // would reach only about -3.4, so this bound also shows that the stick's values are used
    // unscaled.
    EXPECT_LT(Feet(hero).x, -4.0f);  // right on the stick moves left
    EXPECT_LT(Feet(hero).y, -4.0f);  // up moves down
    auto& animator = *hero.GetComponent<Animator>();
    EXPECT_EQ(animator.GetInteger(AnimationController::HorizontalParameter), -1);
    EXPECT_EQ(animator.GetInteger(AnimationController::VerticalParameter), 0);

    struct Case {
        Vector2 Direction;
        int Horizontal, Vertical;
        bool Mirrored;
    };
    // Vertical has to exceed horizontal by a clear margin: 1.05 against 1 still walks sideways,
    // 1.2 against 1 does not. The second case also follows a mirrored one, so it shows that
    // walking vertically clears the mirroring.
    const Case cases[] = {
        {{1.0f, 1.05f}, 1, 0, true},    // slight diagonal: horizontal
        {{1.0f, 1.2f}, 0, 1, false},    // vertical wins
        {{-1.0f, 0.0f}, -1, 0, false},  // art faces left
        {{0.0f, -1.0f}, 0, -1, false},
    };
    auto& animation = *hero.GetComponent<AnimationController>();
    auto& sprite = *hero.GetComponent<SpriteRenderer>();
    for (const Case& c : cases) {
        // Results are read before another frame runs, because the driver still holds its stick and
        // could set the animation again.
        animation.Move(c.Direction);
        EXPECT_EQ(animator.GetInteger(AnimationController::HorizontalParameter), c.Horizontal);
        EXPECT_EQ(animator.GetInteger(AnimationController::VerticalParameter), c.Vertical);
        EXPECT_EQ(sprite.FlipX(), c.Mirrored);
    }
}

// One kind of control with the input to hold and a check of its effect. The check gets both
// displacement and velocity, since a jump is judged by its speed and the other two by distance.
struct HeldCase {
    const char* Name;
    const char* Template;
    PlayerControlType Control;
    bool UsePhysics;
    // What the player holds through the countdown.
    std::function<void(ScriptedInput&)> Hold;
    // What the first physics step of play did to the hero, from where it stood.
    std::function<bool(Vector2 moved, Vector2 velocity)> Acted;
};

// GoogleTest finds this function by argument lookup and prints the case's name in its messages
// instead of the struct's raw bytes.
void PrintTo(const HeldCase& c, std::ostream* out) {
    *out << c.Name;
}

// Does not use HeroMovementTest, whose frame time is fixed, because this test has to count physics
// steps exactly.
class HeldInputTest : public ::testing::TestWithParam<HeldCase> {};

// Input held from the countdown into the start acts in the first physics step of play: the
// stick moves, a held jump jumps, a held tap steps; before the start it does nothing.
TEST_P(HeldInputTest, InputHeldAtTheStartActsAtOnce) {
    const HeldCase& c = GetParam();
    GameSimulation::Options options;
    options.FrameTime = 0.02f;  // one physics step a frame
    GameSimulation game(options);
    App& app = game.AddClient("player");
    App::Scope scope(app);
    GameObject& floor = app.GetScene().CreateObject("Floor");
    floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    floor.AddComponent<BoxCollider2D>().SetSize({40.0f, 1.0f});
    GameObject* hero = app.Instantiate(c.Template, {0.0f, 0.0f, 0.0f});
    ASSERT_NE(hero, nullptr);
    auto& driver = app.GetScene().CreateObject("Input").AddComponent<PlatformerPlayerController>();
    SetField(driver, "_usePhysics", c.UsePhysics);
    SetField(driver, "_controlType", static_cast<int>(c.Control));
    driver.MoveController = hero->GetComponent<CharacterMoveController>();
    game.Sim().Run(0.5f);  // settled on the floor
    // Held for 25 frames before the start, so the moment of pressing is long past when play
    // begins. The driver has to react to the input being down, not to a fresh press.
    c.Hold(GameSimulation::InputOf(app));
    game.Sim().Run(0.5f);  // the countdown's last moments
    const Vector3 before = hero->GetTransform().Position();
    ASSERT_NEAR(before.x, 0.0f, 1e-3f) << "nothing acts before the start";
    driver.StartGame();  // the start, from the round's timed call after this frame's updates
    game.Sim().Step();
    const Vector3 after = hero->GetTransform().Position();
    // For the stick, one step at speed 10 covers 10 * 0.02 = 0.2 units, so the bound of 0.1 passes
    // if that step moved the hero and fails if it was missed.
    EXPECT_TRUE(c.Acted({after.x - before.x, after.y - before.y},
                        hero->GetComponent<Rigidbody2D>()->Velocity()))
        << "moved (" << after.x - before.x << ", " << after.y - before.y << ")";
}

// The last argument names each test after its case. GoogleTest requires these names to be unique
// and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Controls, HeldInputTest,
    ::testing::Values(HeldCase{"Stick", "Hero", PlayerControlType::TopDown, false,
                               [](ScriptedInput& input) {
                                   input.SetAxis(PlatformerPlayerController::HorizontalAxis, 1.0f);
                               },
                               [](Vector2 moved, Vector2) { return moved.x > 0.1f; }},
                      HeldCase{"Jump", "HeroSide", PlayerControlType::Side, true,
                               [](ScriptedInput& input) {
                                   // Pressed and not released, unlike the tap in the jump-height
                                   // test, so the button is still down when play starts.
                                   input.PressButton(PlatformerPlayerController::JumpButton);
                               },
                               [](Vector2, Vector2 velocity) { return velocity.y > 1.0f; }},
                      HeldCase{"Tap", "HeroClickRace", PlayerControlType::ClicksHorizontal, false,
                               [](ScriptedInput& input) {
                                   input.PressPointer({10.0f, 10.0f});
                               },
                               [](Vector2 moved, Vector2) { return moved.x > 0.1f; }}),
    [](const auto& param) { return std::string(param.param.Name); });

}  // namespace
