#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/device/Preferences.h"
#include "platform/engine/Simulation.h"
#include "platform/net/service/LoopbackNetwork.h"
#include "platform/net/service/RoomServiceHost.h"

class NetworkClient;
class ScriptedInput;

// Several client apps and one in-process room service, stepped in lockstep: the offline game
// (one app) and the multi-client tests. Every client is set up as the game sets up a client,
// with a seeded EntropySource, so that its room codes repeat with the seed.
class GameSimulation {
public:
    struct Options {
        uint64_t Seed = 1;
        float FrameTime = 1.0f / 60.0f;
        std::string AssetRoot;  // empty: the project's assets
        LoopbackNetwork::Options Network;
    };

    explicit GameSimulation(Options options);
    GameSimulation() : GameSimulation(Options{}) {}

    // A new client app on the loopback service, keeping its preferences in `prefs` (null: in
    // memory).
    App& AddClient(std::string name, std::unique_ptr<Preferences> prefs = nullptr);
    // A new client app on `transport` (a transport of Network(), perhaps wrapped by a test).
    App& AddClient(std::string name, std::unique_ptr<ClientTransport> transport,
                   std::unique_ptr<Preferences> prefs = nullptr);
    // Connects every app (automatic scene sync on), creates room `roomName` on the first, which
    // becomes its master, and joins the others in order; false, with a logged error, when a
    // step does not happen within `maxSeconds` of simulated time.
    bool GatherInRoom(const std::vector<App*>& apps, const std::string& roomName,
                      float maxSeconds = 5.0f);
    // The network client of an app made by AddClient.
    static NetworkClient& ClientOf(App& app);
    // The scripted input source of a client (installed if it has another source).
    static ScriptedInput& InputOf(App& app);

    Simulation& Sim() { return _simulation; }
    LoopbackNetwork& Network() { return _network; }
    const RoomServiceHost& Host() const { return _host; }

private:
    Options _options;
    LoopbackNetwork _network;
    RoomServiceHost _host;
    Simulation _simulation;
};
