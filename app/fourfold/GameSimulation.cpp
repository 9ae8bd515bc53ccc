#include "app/fourfold/GameSimulation.h"

#include "app/fourfold/ClientSetup.h"
#include "platform/engine/App.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"

GameSimulation::GameSimulation(Options options)
    : _options(std::move(options)),
      _network(_options.Network),
      _host(_network),
      _simulation(Simulation::Options{_options.Seed, _options.FrameTime}) {
    _network.SetHandler(&_host);
    _simulation.AddTicker([this](float dt) { _network.Tick(dt); });
}

App& GameSimulation::AddClient(std::string name) {
    App& app = _simulation.AddApp(std::move(name));
    ClientSetup setup;
    setup.AssetRoot = _options.AssetRoot;
    setup.Transport = _network.CreateClient();
    SetUpClient(app, std::move(setup));
    return app;
}

ScriptedInput& GameSimulation::InputOf(App& app) {
    Input& input = Input::Install(app);
    if (auto* scripted = dynamic_cast<ScriptedInput*>(input.Source())) {
        return *scripted;
    }
    return ScriptedInput::Install(app);
}
