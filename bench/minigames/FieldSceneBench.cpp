// The frame cost of the field games, on the master client with the autopilot's hero and three
// bots, each frame exactly one physics step.
//
// BM_FieldScenePeak/<scene>: every field scene played by the autopilot to the end of its round
// (at most MaxRoundSeconds); the time is the median client frame over the frames around the
// scene's peak object count. It names the costliest scene, which the benchmarks below take.
//
// BM_AvoidBombsPeakFrame: "GameScene_AvoidBombs" at its peak, when timed bombs land two at a
// time several times a second. The timed frame is the master app's whole frame with the
// autopilot left out (the human's stick stays as it was), the room service and its loopback
// link left out (they stand for the server and the wire), and the components that only draw
// (Animator, the heroes' AnimationController) or only feed other clients (NetworkBodySync)
// disabled: what remains is the physics step (transforms to bodies, Box2D, bodies to
// transforms, trigger callbacks and the bombs' blasts), the spawn caller and spawner, the bots
// and the heroes' controllers, and the engine's own frame work around them.
// BM_AvoidBombsPeakClientFrame times the same frames with those components left on.
//
// Beside every timed frame, in the same run, a bare Box2D world holding a copy of the game's
// bodies (same shapes, sensors, mass, velocities, sleep states and the same layer filter, so the
// same contacts) is stepped once with the same iterations; it is copied again every
// RecopyFrames frames so that it keeps stepping the bodies the game has at that moment.
// Counters: box2d_us (the bare step), world_us (Box2D's step inside the game frame) and ratio
// (the frame over the bare step).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/fourfold/Autopilot.h"
#include "app/fourfold/GameSimulation.h"
#include "heroes/AnimationController.h"
#include "match/Constants.h"
#include "match/GameController.h"
#include "match/OnlinePlayer.h"
#include "platform/engine/App.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/net/client/NetworkBodySync.h"
#include "platform/net/client/NetworkClient.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Animator.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float Frame = 0.02f;
constexpr int VelocityIterations = 8;
constexpr int PositionIterations = 3;
constexpr float MaxRoundSeconds = 60.0f;
constexpr int SetUpFrameLimit = 4000;
constexpr int PeakWindow = 25;  // frames either side of the peak in the scene survey
constexpr int RecopyFrames = 10;
constexpr int MeasuredFrames = 50;
constexpr const char* AvoidBombs = "GameScene_AvoidBombs";
// Play before the measured frames of AvoidBombs: the round's objects grow until it ends (about
// 37.3 s), so the measured second runs up to the peak object count that BM_FieldScenePeak finds
// at 37.2 s.
constexpr float AvoidBombsPeakLead = 36.2f;

const char* const FieldScenes[] = {
    "GameScene_CollectStars",    "GameScene_CollectStarsJumping",
    "GameScene_CollectApples",   "GameScene_AvoidBombs",
    "GameScene_FallingBlocks",   "GameScene_Rockets",
    "GameScene_RunAwayFromTank", "GameScene_Football",
    "GameScene_IceRun",          "GameScene_AvoidLightning",
    "GameScene_Airplanes",       "GameScene_FireRun",
};

double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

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

// A field scene loaded on a lone master client, up to the start of its round.
class FieldScene {
public:
    explicit FieldScene(const char* scene)
        : _game(Options()), _app(_game.AddClient("human")), _pilot(_app) {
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
            _app.Find<NetworkClient>()->LoadLevel(scene);
        }
        _game.Sim().Run(0.3f);
        for (int frame = 0; frame < SetUpFrameLimit && !Active(); ++frame) {
            Play();
        }
    }

    // Plays `seconds` of the round (less if it ends first).
    void PlayFor(float seconds) {
        for (float played = 0.0f; played < seconds && Active(); played += Frame) {
            Play();
        }
    }
    // One frame with the autopilot's input; returns the client frame's duration.
    Clock::duration Play() {
        _pilot.Tick(Frame);
        return Step();
    }
    // One frame with the human's input left as it was; returns the client frame's duration.
    Clock::duration Step() {
        _game.Network().Tick(Frame);  // what Simulation::Step runs before the apps
        const auto start = Clock::now();
        _app.Step(Frame);
        return Clock::now() - start;
    }
    // A measured frame, kept out of line so that a profiler can collect the measured frames
    // alone: valgrind --tool=callgrind --toggle-collect='*MeasuredStep*'.
    [[gnu::noinline]] Clock::duration MeasuredStep() { return Step(); }
    bool Active() const {
        auto* controller = _app.GetScene().FindObjectOfType<GameController>();
        return controller != nullptr && controller->IsGameActive();
    }
    // Disables the components that only draw or only feed other clients.
    void DisableDrawingAndSync() {
        for (const auto& object : _app.GetScene().Objects()) {
            for (const auto& component : object->Components()) {
                Component* c = component.get();
                if (c->Enabled() && (dynamic_cast<Animator*>(c) != nullptr ||
                                     dynamic_cast<AnimationController*>(c) != nullptr ||
                                     dynamic_cast<NetworkBodySync*>(c) != nullptr)) {
                    c->SetEnabled(false);
                }
            }
        }
    }
    size_t Objects() const { return _app.GetScene().Objects().size(); }
    Physics2D& Physics() { return *_app.Find<Physics2D>(); }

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

// The game's layer matrix for the bare world: each copied fixture carries its layer.
class LayerFilter : public b2ContactFilter {
public:
    explicit LayerFilter(const PhysicsSettings& settings) : _settings(settings) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return _settings.Collides(static_cast<int>(a->GetUserData().pointer),
                                  static_cast<int>(b->GetUserData().pointer));
    }

private:
    PhysicsSettings _settings;
};

// A bare world holding a copy of every body and fixture of the game's world.
class BareWorld {
public:
    explicit BareWorld(Physics2D& physics) : _filter(physics.Settings()) {
        b2World& source = physics.World();
        _world = std::make_unique<b2World>(source.GetGravity());
        _world->SetContactFilter(&_filter);
        for (b2Body* body = source.GetBodyList(); body != nullptr; body = body->GetNext()) {
            b2BodyDef def;
            def.type = body->GetType();
            def.position = body->GetPosition();
            def.angle = body->GetAngle();
            def.linearVelocity = body->GetLinearVelocity();
            def.angularVelocity = body->GetAngularVelocity();
            def.linearDamping = body->GetLinearDamping();
            def.angularDamping = body->GetAngularDamping();
            def.allowSleep = body->IsSleepingAllowed();
            def.awake = body->IsAwake();
            def.fixedRotation = body->IsFixedRotation();
            def.bullet = body->IsBullet();
            def.enabled = body->IsEnabled();
            def.gravityScale = body->GetGravityScale();
            b2Body* made = _world->CreateBody(&def);
            for (b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr;
                 fixture = fixture->GetNext()) {
                auto* collider = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
                b2FixtureDef fixtureDef;
                fixtureDef.shape = fixture->GetShape();
                fixtureDef.density = fixture->GetDensity();
                fixtureDef.friction = fixture->GetFriction();
                fixtureDef.restitution = fixture->GetRestitution();
                fixtureDef.isSensor = fixture->IsSensor();
                fixtureDef.filter = fixture->GetFilterData();
                fixtureDef.userData.pointer =
                    static_cast<uintptr_t>(collider->GetGameObject().Layer());
                made->CreateFixture(&fixtureDef);
            }
            b2MassData mass;
            body->GetMassData(&mass);
            made->SetMassData(&mass);
        }
    }
    Clock::duration Step() {
        const auto start = Clock::now();
        _world->Step(Frame, VelocityIterations, PositionIterations);
        return Clock::now() - start;
    }
    int Bodies() const { return _world->GetBodyCount(); }

private:
    LayerFilter _filter;
    std::unique_ptr<b2World> _world;
};

void BM_FieldScenePeak(benchmark::State& state, const char* sceneName) {
    Log::SetVerbose(false);
    for (auto _ : state) {
        FieldScene scene(sceneName);
        std::vector<Clock::duration> times;
        std::vector<size_t> objects;
        for (float played = 0.0f; played < MaxRoundSeconds && scene.Active(); played += Frame) {
            times.push_back(scene.Play());
            objects.push_back(scene.Objects());
        }
        if (times.empty()) {
            state.SkipWithError("the round never started");
            return;
        }
        const size_t peak = std::max_element(objects.begin(), objects.end()) - objects.begin();
        const size_t from = peak > PeakWindow ? peak - PeakWindow : 0;
        const size_t to = std::min(times.size(), peak + PeakWindow + 1);
        std::vector<Clock::duration> window(times.begin() + from, times.begin() + to);
        std::nth_element(window.begin(), window.begin() + window.size() / 2, window.end());
        state.SetIterationTime(std::chrono::duration<double>(window[window.size() / 2]).count());
        state.counters["objects"] = static_cast<double>(objects[peak]);
        state.counters["peak_s"] = static_cast<double>(peak) * Frame;
        state.counters["round_s"] = static_cast<double>(times.size()) * Frame;
    }
}

// MeasuredFrames frames of AvoidBombs at its peak, each beside one step of the bare world.
void PeakFrames(benchmark::State& state, bool clientFrame) {
    Log::SetVerbose(false);
    FieldScene scene(AvoidBombs);
    scene.PlayFor(AvoidBombsPeakLead);
    state.counters["objects"] = static_cast<double>(scene.Objects());
    state.counters["playing"] = scene.Active() ? 1.0 : 0.0;
    std::unique_ptr<BareWorld> bare;
    Clock::duration bareTime{0};
    Clock::duration worldTime{0};
    Clock::duration frameTime{0};
    int frames = 0;
    double bodies = 0.0;
    for (auto _ : state) {
        if (frames % RecopyFrames == 0) {
            bare = std::make_unique<BareWorld>(scene.Physics());
            bare->Step();  // makes the contacts, as the game world already has them
        }
        if (!clientFrame) {
            scene.DisableDrawingAndSync();
        }
        const auto worldBefore = scene.Physics().WorldStepTime();
        scene.Physics().MeasureWorldStep(true);
        const Clock::duration frame = scene.MeasuredStep();
        state.SetIterationTime(std::chrono::duration<double>(frame).count());
        frameTime += frame;
        scene.Physics().MeasureWorldStep(false);
        worldTime += scene.Physics().WorldStepTime() - worldBefore;
        bareTime += bare->Step();
        bodies += bare->Bodies();
        ++frames;
    }
    state.counters["bodies"] = bodies / frames;
    state.counters["box2d_us"] = Micros(bareTime) / frames;
    state.counters["world_us"] = Micros(worldTime) / frames;
    state.counters["ratio"] = Micros(frameTime) / std::max(Micros(bareTime), 1e-9);
}

void BM_AvoidBombsPeakFrame(benchmark::State& state) {
    PeakFrames(state, false);
}
void BM_AvoidBombsPeakClientFrame(benchmark::State& state) {
    PeakFrames(state, true);
}

void RegisterAll() {
    for (const char* scene : FieldScenes) {
        benchmark::RegisterBenchmark((std::string("BM_FieldScenePeak/") + scene).c_str(),
                                     BM_FieldScenePeak, scene)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(1)
            ->Repetitions(5);
    }
    for (auto* bench :
         {benchmark::RegisterBenchmark("BM_AvoidBombsPeakFrame", BM_AvoidBombsPeakFrame),
          benchmark::RegisterBenchmark("BM_AvoidBombsPeakClientFrame",
                                       BM_AvoidBombsPeakClientFrame)}) {
        bench->UseManualTime()
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(MeasuredFrames)
            ->Repetitions(5);
    }
}

}  // namespace

int main(int argc, char** argv) {
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
