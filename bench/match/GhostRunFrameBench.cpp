// One headless frame of the ghost run as the headless runner plays it: the autopilot's tick and
// the simulation's step of a client in a bot room (the autopilot's human and three bots), timed
// only while all four heroes are in play after the countdown. Box2D's world step inside those
// frames is timed beside it; the counters give both per frame and what the rest costs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/fourfold/Autopilot.h"
#include "app/fourfold/GameSimulation.h"
#include "lobby/GameConnectionMenuController.h"
#include "match/Constants.h"
#include "match/GameController.h"
#include "match/OnlinePlayer.h"
#include "match/StartGameLoadingScreenController.h"
#include "platform/engine/App.h"
#include "platform/engine/Log.h"
#include "platform/net/client/Network.h"
#include "platform/net/client/NetworkClient.h"
#include "platform/physics/Physics2D.h"

namespace {

constexpr float FrameTime = 1.0f / 30.0f;
constexpr const char* GhostRun = "GameScene_GhostRun";

// A bot match whose only game is the ghost run, played up to the end of its countdown.
class GhostRunMatch {
public:
    explicit GhostRunMatch(uint64_t seed) : _sim(Options(seed)), _app(_sim.AddClient("Player")) {
        _pilot = std::make_unique<Autopilot>(_app);
        {
            App::Scope scope(_app);
            NetworkClient& client = GameSimulation::ClientOf(_app);
            client.Settings().NickName = "Player";
            client.Settings().UserId = "bench-player";
            client.Settings().AutomaticallySyncScene = true;
            client.ConnectUsingSettings();
            OnlinePlayer::Register();
            StartGameLoadingScreenController::SetScenePlaylist({GhostRun});
        }
        _ready = RunUntil([] { return Network::IsConnectedAndReady(); });
        if (_ready) {
            App::Scope scope(_app);
            _ready = GameConnectionMenuController::OpenBotRoom();
        }
        _ready = _ready && RunUntil([] { return Network::InRoom(); });
        if (_ready) {
            App::Scope scope(_app);
            Network::CurrentRoom()->SetCustomProperties(
                Hashtable{{Constants::MaxGameNumberProp, Value(int32_t{1})}});
            GameConnectionMenuController::StartBotMatchIfJoined();
        }
        _ready = _ready && RunUntil([this] { return InPlay(); });
        if (Physics2D* physics = Physics2D::Of(_app)) {
            physics->MeasureWorldStep(true);
        }
    }

    // Whether the round is on with all four heroes in play.
    bool InPlay() {
        App::Scope scope(_app);
        auto* controller = _app.GetScene().FindObjectOfType<GameController>();
        return _app.GetScene().Name() == GhostRun && controller != nullptr &&
               controller->IsGameActive() &&
               _app.GetScene().FindGameObjectsWithTag("Player").size() == 4;
    }
    bool Ready() const { return _ready; }

    // One frame as the runner plays it.
    void Frame() {
        _pilot->Tick(_sim.Sim().FrameTime());
        _sim.Sim().Step();
    }
    // The timed frame, kept out of line so that a profiler can count it alone:
    // valgrind --tool=callgrind --toggle-collect='*MeasuredFrame*'.
    [[gnu::noinline]] void MeasuredFrame() { Frame(); }
    std::chrono::nanoseconds Box2DTime() const {
        const Physics2D* physics = Physics2D::Of(_app);
        return physics != nullptr ? physics->WorldStepTime() : std::chrono::nanoseconds{0};
    }

private:
    static GameSimulation::Options Options(uint64_t seed) {
        GameSimulation::Options options;
        options.Seed = seed;
        options.FrameTime = FrameTime;
        return options;
    }
    template <class Condition>
    bool RunUntil(Condition condition) {
        for (int frame = 0; frame < 30 * 60; ++frame) {
            {
                App::Scope scope(_app);
                if (condition()) {
                    return true;
                }
            }
            Frame();
        }
        return false;
    }

    GameSimulation _sim;
    App& _app;
    std::unique_ptr<Autopilot> _pilot;
    bool _ready = false;
};

void BM_GhostRunFrame(benchmark::State& state) {
    Log::SetVerbose(false);
    uint64_t seed = 1;
    std::unique_ptr<GhostRunMatch> match;
    double frameSeconds = 0.0;
    double box2DSeconds = 0.0;
    int64_t matches = 0;
    for (auto _ : state) {
        while (match == nullptr || !match->InPlay()) {
            match = std::make_unique<GhostRunMatch>(seed++);
            ++matches;
            if (!match->Ready()) {
                state.SkipWithError("the ghost run did not reach play with four heroes");
                return;
            }
        }
        const auto box2DBefore = match->Box2DTime();
        const auto start = std::chrono::steady_clock::now();
        match->MeasuredFrame();
        const std::chrono::duration<double> frame = std::chrono::steady_clock::now() - start;
        const std::chrono::duration<double> box2D = match->Box2DTime() - box2DBefore;
        state.SetIterationTime(frame.count());
        frameSeconds += frame.count();
        box2DSeconds += box2D.count();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["box2d_us"] = box2DSeconds / frames * 1e6;
    state.counters["rest_us"] = (frameSeconds - box2DSeconds) / frames * 1e6;
    state.counters["rest_per_box2d"] =
        box2DSeconds > 0.0 ? (frameSeconds - box2DSeconds) / box2DSeconds : 0.0;
    state.counters["matches"] = static_cast<double>(matches);
}
BENCHMARK(BM_GhostRunFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
