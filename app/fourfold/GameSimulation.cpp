/*
 * Runs a room service and its client apps inside one simulation, without a real server. The
 * simulation's ticker drives the network and its host, while AddClient adds apps that reach that
 * network through their transport. GatherInRoom then takes a list of such apps from unconnected to
 * sharing one room, running the simulation while it waits.
 */
#include "app/fourfold/GameSimulation.h"

#include "app/fourfold/ClientSetup.h"
#include "match/RoomWriteRules.h"
#include "platform/engine/App.h"
#include "platform/engine/EntropySource.h"
#include "platform/engine/Log.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/net/client/NetworkClient.h"

GameSimulation::GameSimulation(Options options)
    : _options(std::move(options)),
      _network(_options.Network),
      _host(_network),
      _simulation(Simulation::Options{_options.Seed, _options.FrameTime}) {
    _network.SetHandler(&_host);
    // The network ticks before the host, with the same dt. The ticker holds `this`, so the object
    // must stay at its address while the simulation runs.
    _simulation.AddTicker([this](float dt) {
        _network.Tick(dt);
        _host.Tick(dt);
    });
}

App& GameSimulation::AddClient(std::string name, std::unique_ptr<Preferences> prefs) {
    return AddClient(std::move(name), _network.CreateClient(), std::move(prefs));
}

App& GameSimulation::AddClient(std::string name, std::unique_ptr<ClientTransport> transport,
                               std::unique_ptr<Preferences> prefs) {
    App& app = _simulation.AddApp(std::move(name));
    // The in-process service is the simulation's own, so its room codes may repeat with the
    // seed, as everything else in it does.
    app.Install(std::make_unique<EntropySource>(app.Seed() ^ 0x5EC2E7C0DE5ull));
    ClientSetup setup;
    setup.AssetRoot = _options.AssetRoot;
    setup.Transport = std::move(transport);
    setup.Prefs = std::move(prefs);
    // With a null transport the app is still returned, but it has no NetworkClient, so it must not
    // be passed to ClientOf or GatherInRoom.
    SetUpClient(app, std::move(setup));
    return app;
}

ScriptedInput& GameSimulation::InputOf(App& app) {
    Input& input = Input::Install(app);
    // The cast gives null both when there is no source and when the source is of another kind;
    // either way a scripted input is installed.
    if (auto* scripted = dynamic_cast<ScriptedInput*>(input.Source())) {
        return *scripted;
    }
    return ScriptedInput::Install(app);
}

NetworkClient& GameSimulation::ClientOf(App& app) {
    return *app.Find<NetworkClient>();
}

bool GameSimulation::GatherInRoom(const std::vector<App*>& apps, const std::string& roomName,
                                  float maxSeconds) {
    if (apps.empty()) {
        return false;
    }
    for (App* app : apps) {
        App::Scope scope(*app);
        ClientOf(*app).Settings().AutomaticallySyncScene = true;
        ClientOf(*app).ConnectUsingSettings();
    }
    auto all = [&apps](auto&& holds) {
        for (App* app : apps) {
            if (!holds(ClientOf(*app))) {
                return false;
            }
        }
        return true;
    };
    // `maxSeconds` bounds each wait, not the whole call. With three apps and a limit of 5 there
    // are four waits, so up to 20 simulated seconds may pass.
    if (!_simulation.RunUntil(
            [&] { return all([](NetworkClient& c) { return c.IsConnectedAndReady(); }); },
            maxSeconds)) {
        Log::Error("GatherInRoom: the clients did not all connect");
        return false;
    }
    {
        App::Scope scope(*apps.front());
        RoomOptions options;
        RoomWriteRules::Declare(options);
        ClientOf(*apps.front()).CreateRoom(roomName, options);
    }
    // The first pass only waits for the creator, so the room exists before anyone joins it. Each
    // client is in before the next one asks, which makes the joining order that of `apps`.
    for (size_t i = 0; i < apps.size(); ++i) {
        if (i > 0) {
            App::Scope scope(*apps[i]);
            ClientOf(*apps[i]).JoinRoom(roomName);
        }
        NetworkClient& client = ClientOf(*apps[i]);
        if (!_simulation.RunUntil([&client] { return client.InRoom(); }, maxSeconds)) {
            Log::Error("GatherInRoom: client {} did not get into room \"{}\"", i + 1, roomName);
            return false;
        }
    }
    return true;
}
