#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/App.h"

// A headless harness: several apps in one process, stepped in lockstep with a fixed frame time,
// all seeded from one seed. Tickers (a room service, a loopback transport) run before the apps
// on every step. Same seed, same run.
class Simulation {
public:
    struct Options {
        uint64_t Seed = 1;
        float FrameTime = 1.0f / 60.0f;
    };

    explicit Simulation(Options options) : _options(options) {}
    Simulation() : Simulation(Options{}) {}

    // Runs for every app added from now on, right after it is made (installs services).
    void SetAppSetup(std::function<void(App&)> setup) { _setup = std::move(setup); }
    // Adds an app named `name`; its seed is derived from the simulation's seed and its index.
    App& AddApp(std::string name);
    App& GetApp(size_t index) { return *_apps.at(index); }
    // Destroys `app` as a process that ends does: no frame of it runs again.
    void RemoveApp(App& app);
    size_t AppCount() const { return _apps.size(); }
    // Runs `ticker` with the frame time on every step, before the apps.
    void AddTicker(std::function<void(float dt)> ticker) { _tickers.push_back(std::move(ticker)); }

    // One frame for everything.
    void Step();
    // Steps for `seconds` of simulated time.
    void Run(float seconds);
    // Steps until `condition` holds or `maxSeconds` of simulated time pass; returns whether it
    // held. The condition is checked before each step.
    bool RunUntil(const std::function<bool()>& condition, float maxSeconds);
    // Simulated seconds so far.
    double Now() const { return _now; }
    float FrameTime() const { return _options.FrameTime; }

private:
    Options _options;
    std::function<void(App&)> _setup;
    std::vector<std::unique_ptr<App>> _apps;
    std::vector<std::function<void(float)>> _tickers;
    double _now = 0.0;
};
