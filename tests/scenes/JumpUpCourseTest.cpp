#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/fourfold/GameSimulation.h"
#include "heroes/CharacterMoveController.h"
#include "platform/engine/App.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

namespace {

// A turn of the jump-up staircase: a hero standing on the step at a wall climbs to the first
// step of the way back.
struct Turn {
    const char* Name;
    const char* From;
    const char* To;
    float Direction;  // of the way back: +1 right, -1 left
};

void PrintTo(const Turn& turn, std::ostream* out) {
    *out << turn.Name;
}

class JumpUpCourseTest : public ::testing::TestWithParam<Turn> {};

// One jump with the stick held towards the way back carries a hero from the wall's step onto
// the next one, as a person plays it: every turn of the course can be climbed.
TEST_P(JumpUpCourseTest, OneJumpClimbsFromTheWallStepToTheWayBack) {
    const Turn& turn = GetParam();
    GameSimulation::Options options;
    options.FrameTime = 0.02f;  // one physics step a frame
    GameSimulation game(options);
    App& app = game.AddClient("player");
    App::Scope scope(app);
    ASSERT_TRUE(app.LoadSceneNow("GameScene_JumpUp"));
    const GameObject* from = app.GetScene().Find(std::string("Course/") + turn.From);
    const GameObject* to = app.GetScene().Find(std::string("Course/") + turn.To);
    ASSERT_NE(from, nullptr);
    ASSERT_NE(to, nullptr);
    const Vector3 start = from->GetTransform().Position();
    // On the wall's half of the step, where a hero arrives from the step below.
    GameObject* hero =
        app.Instantiate("HeroRunner", {start.x + 0.2f * turn.Direction, start.y + 0.1f, 0.0f});
    ASSERT_NE(hero, nullptr);
    auto* mover = hero->GetComponent<CharacterMoveController>();
    ASSERT_NE(mover, nullptr);
    game.Sim().Run(0.5f);  // standing on the step

    mover->Jump(1.0f);
    for (int step = 0; step < 50; ++step) {  // a second of full stick
        mover->MovePhysics({turn.Direction * Time::FixedDeltaTime(), 0.0f, 0.0f});
        game.Sim().Step();
    }
    const Vector3 target = to->GetTransform().Position();
    const Vector3 feet = hero->GetTransform().Position();
    EXPECT_NEAR(feet.y, target.y + 0.05f, 0.1f) << "feet at " << feet.x << ", " << feet.y;
}

INSTANTIATE_TEST_SUITE_P(Turns, JumpUpCourseTest,
                         ::testing::Values(Turn{"LeftWall", "Step12", "Step14", 1.0f},
                                           Turn{"RightWall", "Step27", "Step29", -1.0f}),
                         [](const auto& param) { return std::string(param.param.Name); });

}  // namespace
