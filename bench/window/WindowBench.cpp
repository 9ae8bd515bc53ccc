// The game window's costs: one drawn frame of a round in play at 1280 x 720 with SDL's
// software renderer (no display needed), the client's logic per frame with four heroes and
// 100 extra sprite objects, and the process's memory after a whole match.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/fourfold/HeadlessRunner.h"
#include "match/GameController.h"
#include "platform/engine/App.h"
#include "platform/engine/AssetDatabase.h"
#include "platform/engine/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/sdl/RenderTarget.h"
#include "platform/sdl/SceneRenderer.h"

namespace {

// A match of one scene against bots, played by the autopilot until the round is in play.
std::unique_ptr<HeadlessRunner> RoundInPlay(const std::string& scene) {
    HeadlessRunner::Options options;
    options.Seed = 3;
    options.Only = {scene};
    options.FrameTime = 1.0f / 60.0f;
    auto runner = std::make_unique<HeadlessRunner>(options);
    if (!runner->Start(nullptr)) {
        return nullptr;
    }
    for (int frame = 0; frame < 60 * 30; ++frame) {
        App::Scope scope(runner->GetApp());
        auto* controller = runner->GetApp().GetScene().FindObjectOfType<GameController>();
        if (controller != nullptr && controller->IsGameActive()) {
            return runner;
        }
        if (!runner->Advance()) {
            return nullptr;
        }
    }
    return nullptr;
}

// 100 sprite objects with trigger colliders across the view, as a busy round has.
void AddObjects(App& app) {
    App::Scope scope(app);
    for (int i = 0; i < 100; ++i) {
        GameObject& object = app.GetScene().CreateObject("Crowd");
        object.GetTransform().SetPosition(
            {static_cast<float>(i % 20) - 9.5f, static_cast<float>(i / 20) * 2.0f - 4.0f, 0.0f});
        auto& sprite = object.AddComponent<SpriteRenderer>();
        sprite.SetShape(i % 2 == 0 ? SpriteShape::Box : SpriteShape::Circle);
        sprite.SetSize({0.5f, 0.5f});
        sprite.SetColor({1.0f, 0.82f, 0.25f, 1.0f});
        auto& collider = object.AddComponent<BoxCollider2D>();
        collider.SetIsTrigger(true);
    }
}

void BM_DrawFrame(benchmark::State& state, const std::string& scene) {
    Log::SetVerbose(false);
    std::unique_ptr<HeadlessRunner> runner = RoundInPlay(scene);
    std::unique_ptr<RenderTarget> target = RenderTarget::Offscreen(1280, 720);
    if (!runner || !target) {
        state.SkipWithError("the round did not start");
        return;
    }
    SceneRenderer renderer(target->Renderer(),
                           std::filesystem::path(AssetDatabase::FindRoot()) / "fonts");
    renderer.Draw(runner->GetApp());
    for (auto _ : state) {
        renderer.Draw(runner->GetApp());
        target->Present();
    }
}
BENCHMARK_CAPTURE(BM_DrawFrame, ClickRace, std::string("GameScene_ClickRaceShort"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawFrame, GhostRun, std::string("GameScene_GhostRun"))
    ->Unit(benchmark::kMillisecond);

// One client frame (the room service's tick, the client's network notices, input, physics,
// updates of the heroes, bots and round) of the ghost run in play, plus 100 objects.
void BM_ClientLogicFrame(benchmark::State& state) {
    Log::SetVerbose(false);
    std::unique_ptr<HeadlessRunner> runner = RoundInPlay("GameScene_GhostRun");
    if (!runner) {
        state.SkipWithError("the round did not start");
        return;
    }
    AddObjects(runner->GetApp());
    runner->Step();
    for (auto _ : state) {
        runner->Step();
    }
}
// A bounded number of frames: the round ends when the ghost catches the heroes.
BENCHMARK(BM_ClientLogicFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

// The client's memory after a whole match of ten games (resident set, with the process's
// libraries); the time is the whole match's, headless.
void BM_WholeMatchMemory(benchmark::State& state) {
    Log::SetVerbose(false);
    for (auto _ : state) {
        HeadlessRunner::Options options;
        options.Seed = 1;
        // Ten games of the scenes that exist, in turn.
        for (int game = 0; game < 5; ++game) {
            options.Only.push_back("GameScene_ClickRaceShort");
            options.Only.push_back("GameScene_GhostRun");
        }
        HeadlessRunner runner(options);
        const HeadlessRunner::Report report = runner.Run(nullptr);
        if (!report.Finished()) {
            state.SkipWithError("the match did not finish");
            return;
        }
        state.counters["rss_MiB"] = static_cast<double>(ResidentKiB()) / 1024.0;
    }
}
BENCHMARK(BM_WholeMatchMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
