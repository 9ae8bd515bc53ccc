// The delayed-call queue with N calls due in one run: N calls on 64 components, scheduled in a
// shuffled order of due times, then run at once. The cost should grow with N, not with N^2.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine/App.h"
#include "platform/engine/Log.h"
#include "platform/engine/Operations.h"

namespace {

class Ticker : public Component {
public:
    void Tick() { ++_ticks; }
    void Bind(Operations& ops) override { ops.Call("Tick", &Ticker::Tick); }

private:
    int _ticks = 0;
};

void BM_InvokerRunDueCalls(benchmark::State& state) {
    Log::SetVerbose(false);
    App app(App::Options{"invoker-bench", 1});
    App::Scope scope(app);
    std::vector<Handle> targets;
    for (int i = 0; i < 64; ++i) {
        targets.push_back(app.GetScene().CreateObject("ticker").AddComponent<Ticker>().GetHandle());
    }
    const int calls = static_cast<int>(state.range(0));
    Invoker& invoker = app.GetInvoker();
    double now = 0.0;
    for (auto _ : state) {
        for (int i = 0; i < calls; ++i) {
            // A fixed scatter of due times within the last second, with ties.
            const double due = now + static_cast<double>((i * 7919) % 1000) * 0.001;
            invoker.Schedule(targets[static_cast<size_t>(i) % targets.size()], "Tick", due, 0.0f);
        }
        now += 1.0;
        invoker.Run(now);
    }
    state.SetItemsProcessed(state.iterations() * calls);
}
BENCHMARK(BM_InvokerRunDueCalls)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
