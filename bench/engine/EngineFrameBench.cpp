// One engine frame of a scene of 500 objects with 4 components each: two that update every
// frame, one that updates every physics step, one idle.
#include <benchmark/benchmark.h>

#include "platform/engine/App.h"
#include "platform/engine/Log.h"

namespace {

// Reads and writes its transform every frame, so the timed frame includes the cost of moving 500
// objects.
class Mover : public Component {
public:
    void Update() override {
        Transform& t = GetTransform();
        Vector3 p = t.LocalPosition();
        p.x += Time::DeltaTime();
        t.SetLocalPosition(p);
    }
};

class Counter : public Component {
public:
    void Update() override { ++_frames; }

private:
    int _frames = 0;
};

class Stepper : public Component {
public:
    void FixedUpdate() override { _sum += Time::DeltaTime(); }

private:
    float _sum = 0.0f;
};

class Idle : public Component {};

void BM_EngineFrame(benchmark::State& state) {
    Log::SetVerbose(false);
    App app(App::Options{"bench", 1});
    {
        // The scope covers only the building of the scene; it is closed again before the first
        // Step.
        App::Scope scope(app);
        for (int i = 0; i < 500; ++i) {
            GameObject& object = app.GetScene().CreateObject("object");
            object.AddComponent<Mover>();
            object.AddComponent<Counter>();
            object.AddComponent<Stepper>();
            object.AddComponent<Idle>();
        }
    }
    // One untimed frame takes the one-off work on new objects, so the loop times steady frames.
    app.Step(1.0f / 60.0f);
    for (auto _ : state) {
        app.Step(1.0f / 60.0f);
    }
    // 500 objects with 4 components make 2000 items a frame, so the reported rate is components
    // per second, not objects.
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
