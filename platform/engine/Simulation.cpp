/*
 * Steps a group of apps through shared simulated time. Each step runs the tickers, then the apps
 * in the order they were added, and only then advances the clock, so the timed runs are just loops
 * over that step.
 */
#include "platform/engine/Simulation.h"

#include <memory>
#include <vector>

App& Simulation::AddApp(std::string name) {
    uint64_t seed = _options.Seed * 1000003ull + _apps.size() + 1;
    _apps.push_back(std::make_unique<App>(App::Options{std::move(name), seed}));
    App& app = *_apps.back();
    if (_setup) {
        App::Scope scope(app);
        _setup(app);
    }
    return app;
}

void Simulation::RemoveApp(App& app) {
    std::erase_if(_apps, [&app](const std::unique_ptr<App>& held) { return held.get() == &app; });
}

void Simulation::Step() {
    for (auto& ticker : _tickers) {
        ticker(_options.FrameTime);
    }
    for (auto& app : _apps) {
        app->Step(_options.FrameTime);
    }
    _now += _options.FrameTime;
}

void Simulation::Run(float seconds) {
    // The half-frame margin absorbs rounding in the summed time: one second at 1/60 ends after 60
    // steps, not 61.
    double end = _now + seconds - _options.FrameTime * 0.5;
    while (_now < end) {
        Step();
    }
}

bool Simulation::RunUntil(const std::function<bool()>& condition, float maxSeconds) {
    double end = _now + maxSeconds;
    while (!condition()) {
        if (_now >= end) {
            return false;
        }
        Step();
    }
    return true;
}
