// One frame of exactly one physics step of a four-hero scene driven by bots: a walled arena
// with 100 static obstacles on the probes' layer, four bot heroes (body, box collider, move
// controller, driver) each with another strategy (collect, avoid, runner, nearest point),
// and the tagged objects those strategies search every step. Top-down, so every bot probes
// and detours round the obstacles.
#include <benchmark/benchmark.h>

#include <memory>

#include "heroes/BotController.h"
#include "heroes/BotMoveLogicAvoid.h"
#include "heroes/BotMoveLogicCollect.h"
#include "heroes/BotMoveLogicMoveToNearlerst.h"
#include "heroes/BotMoveLogicRunner.h"
#include "heroes/CharacterMoveController.h"
#include "platform/engine/App.h"
#include "platform/engine/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

// Must match the physics step: with another value a frame could run no step or several, and the
// timings would no longer be per step.
constexpr float Dt = 0.02f;
// At Dt each, 100 steps are 2 simulated seconds.
constexpr int WarmUpSteps = 100;

class BotScene {
public:
    BotScene() : _scope(_app) {
        // Without gravity nothing falls, which makes the arena top-down. It is set before the
        // first body is made.
        Physics2D::Install(_app).SetGravity({0.0f, 0.0f});
        // The inner faces lie at x = -10 and 10 and y = -5.5 and 5.5, a closed field of 20 x 11.
        // These four walls and the 96 blocks below make the 100 obstacles.
        Wall({0.0f, -5.75f}, {21.0f, 0.5f});
        Wall({0.0f, 5.75f}, {21.0f, 0.5f});
        Wall({-10.25f, 0.0f}, {0.5f, 12.0f});
        Wall({10.25f, 0.0f}, {0.5f, 12.0f});
        for (int i = 0; i < 96; ++i) {
            // Twelve columns and eight rows, with every second row shifted by 0.5 so that the gaps
            // do not line up. For i = 13, column 1 of row 1, the block is at (-6.9, -3.3).
            const float x = -9.0f + static_cast<float>(i % 12) * 1.6f + (i / 12 % 2) * 0.5f;
            const float y = -4.6f + static_cast<float>(i / 12) * 1.3f;
            Wall({x, y}, {0.4f, 0.4f});
        }
        for (int i = 0; i < 10; ++i) {
            const float t = static_cast<float>(i);
            // The bonuses run down from (-8, 4) to (7.3, -3.2) and the move points up from (-8.5,
            // -3) to (7.7, 2.4), so targets are spread over the whole width.
            Mark("Bonus", {-8.0f + 1.7f * t, 4.0f - 0.8f * t});
            Mark("BotMovePoint", {-8.5f + 1.8f * t, -3.0f + 0.6f * t});
        }
        for (int i = 0; i < 4; ++i) {
            Mark("Bomb", {-6.0f + 4.0f * static_cast<float>(i), 0.3f});
        }
        Bot({-9.0f, -4.0f}, std::make_unique<BotMoveLogicCollect>());
        Bot({9.0f, -4.0f}, std::make_unique<BotMoveLogicAvoid>());
        Bot({-9.0f, 4.0f}, std::make_unique<BotMoveLogicRunner>());
        Bot({9.0f, 4.0f}, std::make_unique<BotMoveLogicMoveToNearlerst>());
        // Runs in the constructor, so the bots are already under way when timing starts.
        for (int i = 0; i < WarmUpSteps; ++i) {
            Step();
        }
    }

    void Step() { _app.Step(Dt); }

private:
    void Wall(Vector2 centre, Vector2 size) {
        Scene& scene = _app.GetScene();
        scene.BeginBatch();
        GameObject& wall = scene.CreateObject("Obstacle");
        wall.GetTransform().SetPosition({centre.x, centre.y, 0.0f});
        wall.AddComponent<BoxCollider2D>().SetSize(size);
        scene.EndBatch();
    }

    // Adds no collider, so a mark is no obstacle; its tag is what a search can find it by.
    void Mark(const char* tag, Vector2 position) {
        GameObject& mark = _app.GetScene().CreateObject(tag);
        mark.SetTag(tag);
        mark.GetTransform().SetPosition({position.x, position.y, 0.0f});
    }

    // Takes ownership of the strategy and passes it to the driver, so each bot has its own.
    void Bot(Vector2 position, std::unique_ptr<BotMoveLogic> logic) {
        Scene& scene = _app.GetScene();
        scene.BeginBatch();
        GameObject& hero = scene.CreateObject("Bot");
        hero.SetLayer(8);
        hero.SetTag("Player");
        hero.GetTransform().SetPosition({position.x, position.y, 0.0f});
        auto& body = hero.AddComponent<Rigidbody2D>();
        // Keeps the box upright when it hits an obstacle.
        body.SetFreezeRotation(true);
        body.SetLinearDrag(5.0f);
        hero.AddComponent<BoxCollider2D>().SetSize({0.8f, 0.8f});
        hero.AddComponent<CharacterMoveController>();
        auto& driver = hero.AddComponent<BotController>();
        // The strategy must be in place before StartGame sets the driver going.
        driver.MoveLogic = std::move(logic);
        driver.StartGame();
        scene.EndBatch();
    }

    App _app{App::Options{"heroes-bench", 3}};
    // Declared after _app because members are built in order and destroyed in reverse: the scope
    // opens once the app exists and closes before it goes.
    App::Scope _scope;
};

void BM_BotSceneStep(benchmark::State& state) {
    Log::SetVerbose(false);
    // Built outside the loop, so set-up and warm-up are not timed. The benchmark library calls
    // this function anew for each repetition, so the ten repetitions do not share a scene.
    BotScene scene;
    for (auto _ : state) {
        scene.Step();
    }
}
BENCHMARK(BM_BotSceneStep)->Unit(benchmark::kMicrosecond)->Repetitions(10);

}  // namespace

BENCHMARK_MAIN();
