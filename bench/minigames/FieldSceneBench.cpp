// One frame of the busiest field game at its peak: "GameScene_AvoidBombs" after 15 s of play,
// when timed bombs land two at a time several times a second, on the master client with the
// autopilot's hero and three bots. Each measured frame is exactly one physics step and leaves
// out the autopilot (the human's stick stays as it was), so the frame holds the physics step,
// the spawn caller and spawner, the bombs' blasts, the bots' searches and the engine's frame.
// Beside it, a bare Box2D world built from the same bodies at the same moment is stepped alone;
// the ratio of the two medians is the game's overhead over the physics it needs.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <string>

#include "app/fourfold/Autopilot.h"
#include "app/fourfold/GameSimulation.h"
#include "match/Constants.h"
#include "match/GameController.h"
#include "match/GameHintPanelController.h"
#include "match/OnlinePlayer.h"
#include "platform/engine/App.h"
#include "platform/engine/Log.h"
#include "platform/net/NetworkClient.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/Button.h"

namespace {

constexpr float Frame = 0.02f;
constexpr float PlaySeconds = 15.0f;
constexpr const char* SceneName = "GameScene_AvoidBombs";
constexpr int MaxSetUpFrames = 3000;

// The four-seat roster with the one human in seat 1.
Value Roster() {
    ValueArray roster;
    for (int16_t seat = 1; seat <= Constants::MaxPlayersCount; ++seat) {
        auto player = std::make_shared<OnlinePlayer>();
        player->ID = seat;
        player->IsBot = seat > 1 ? 1 : 0;
        player->Nickname = seat > 1 ? "bot " + std::to_string(seat) : "human";
        roster.push_back(Value::Custom(OnlinePlayer::TypeCode, player));
    }
    return Value(std::move(roster));
}

// The scene loaded on a lone master client and played by the autopilot to PlaySeconds.
class PeakScene {
public:
    PeakScene() : _game(Options()), _app(_game.AddClient("human")), _pilot(_app) {
        _game.GatherInRoom({&_app}, "5555");
        {
            App::Scope scope(_app);
            OnlinePlayer::Register();
            NetworkClient& client = *_app.Find<NetworkClient>();
            client.LocalPlayer().SetCustomProperties({{Constants::OnlinePlayerID, int32_t{1}}});
            GameController::ResetAllPlayersValuesPerWholeGame();
            client.CurrentRoom()->SetCustomProperties({{Constants::PlayersList, Roster()}});
        }
        _game.Sim().Run(0.2f);
        {
            App::Scope scope(_app);
            _app.Find<NetworkClient>()->LoadLevel(SceneName);
        }
        _game.Sim().Run(0.3f);
        // Until PlaySeconds of play, or the round's end if it comes first (bounded).
        double played = 0.0;
        for (int frame = 0; frame < MaxSetUpFrames && played < PlaySeconds; ++frame) {
            Step();
            if (Active()) {
                played += Frame;
            } else if (played > 0.0) {
                break;
            }
        }
    }

    // One frame: the autopilot's input, then the app (one physics step).
    void Step() {
        _pilot.Tick(Frame);
        _game.Sim().Step();
    }
    // One frame with the human's input left as it was: what the game itself costs.
    void StepWithoutAutopilot() { _game.Sim().Step(); }
    bool Active() const {
        auto* controller = _app.GetScene().FindObjectOfType<GameController>();
        return controller != nullptr && controller->IsGameActive();
    }
    size_t Objects() const { return _app.GetScene().Objects().size(); }
    b2World& World() { return _app.Find<Physics2D>()->World(); }

private:
    static GameSimulation::Options Options() {
        GameSimulation::Options options;
        options.FrameTime = Frame;
        options.AssetRoot = FOURFOLD_ASSETS_DIR;
        return options;
    }

    GameSimulation _game;
    App& _app;
    Autopilot _pilot;
};

// A bare world holding a copy of every body and fixture of `source`.
std::unique_ptr<b2World> CopyOf(b2World& source) {
    auto copy = std::make_unique<b2World>(source.GetGravity());
    for (b2Body* body = source.GetBodyList(); body != nullptr; body = body->GetNext()) {
        b2BodyDef def;
        def.type = body->GetType();
        def.position = body->GetPosition();
        def.angle = body->GetAngle();
        def.linearVelocity = body->GetLinearVelocity();
        def.linearDamping = body->GetLinearDamping();
        def.fixedRotation = body->IsFixedRotation();
        def.gravityScale = body->GetGravityScale();
        b2Body* made = copy->CreateBody(&def);
        for (b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr;
             fixture = fixture->GetNext()) {
            b2FixtureDef fixtureDef;
            fixtureDef.shape = fixture->GetShape();
            fixtureDef.density = fixture->GetDensity();
            fixtureDef.friction = fixture->GetFriction();
            fixtureDef.restitution = fixture->GetRestitution();
            fixtureDef.isSensor = fixture->IsSensor();
            fixtureDef.filter = fixture->GetFilterData();
            made->CreateFixture(&fixtureDef);
        }
        b2MassData mass;
        body->GetMassData(&mass);
        made->SetMassData(&mass);
    }
    return copy;
}

void BM_AvoidBombsPeakFrame(benchmark::State& state) {
    Log::SetVerbose(false);
    PeakScene scene;
    state.counters["objects"] = static_cast<double>(scene.Objects());
    state.counters["bodies"] = static_cast<double>(scene.World().GetBodyCount());
    state.counters["playing"] = scene.Active() ? 1.0 : 0.0;
    for (auto _ : state) {
        scene.StepWithoutAutopilot();
    }
}
BENCHMARK(BM_AvoidBombsPeakFrame)->Unit(benchmark::kMicrosecond)->Iterations(50)->Repetitions(7);

void BM_AvoidBombsPeakBareBox2D(benchmark::State& state) {
    Log::SetVerbose(false);
    PeakScene scene;
    std::unique_ptr<b2World> bare = CopyOf(scene.World());
    state.counters["bodies"] = static_cast<double>(bare->GetBodyCount());
    for (auto _ : state) {
        bare->Step(Frame, 8, 3);
    }
}
BENCHMARK(BM_AvoidBombsPeakBareBox2D)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(50)
    ->Repetitions(7);

}  // namespace

BENCHMARK_MAIN();
