#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/fourfold/GameSimulation.h"

class App;
class AwayLink;
class NetworkClient;
class Preferences;

// An asset folder for match tests: the project's loading and result scenes, main menu, row
// templates and physics settings, plus every mini-game name as a round that ends at once
// (its controller awards seeded points; the leaderboard shows from the start).
const std::string& InstantRoundAssets();

// Clients on one loopback room service over InstantRoundAssets(), named by the test, with
// `delay` seconds one way on every packet.
class MatchFixture {
public:
    explicit MatchFixture(uint64_t seed = 1, float delay = 0.0f);
    // The same over a network with these settings (its seed and delay as given there), over
    // the assets in `assetRoot` (empty: the project's).
    MatchFixture(uint64_t seed, const LoopbackNetwork::Options& network,
                 const std::string& assetRoot = InstantRoundAssets());

    // A connected client with nickname `name` (ready for rooms), on `transport` when given,
    // keeping its preferences in `prefs` when given.
    App& AddPlayer(const std::string& name, std::unique_ptr<ClientTransport> transport = nullptr,
                   std::unique_ptr<Preferences> prefs = nullptr);
    // The same on a link that the test can lose; `link` is set to it.
    App& AddPlayerOnAwayLink(const std::string& name, AwayLink*& link);
    // `app` starts as the game does: on the main menu, connecting as `name`, which takes back
    // the seat its preferences keep.
    static void StartOnTheMainMenu(App& app, const std::string& name);
    // `app` creates room "1234" (four seats, user ids published).
    void CreateRoom(App& app);
    // `app` joins room "1234".
    void JoinRoom(App& app);
    // `app` leaves its room.
    void LeaveRoom(App& app);
    // The master loads the loading scene for the room.
    void StartMatch(App& master);

    bool RunUntil(const std::function<bool()>& condition, float seconds = 10.0f);
    void Run(float seconds);
    GameSimulation& Sim() { return _sim; }

    static NetworkClient& ClientOf(App& app);
    // The app's current scene name.
    static const std::string& SceneOf(App& app);

private:
    // Connects `app` with `name` as nickname and user id, following the room's scenes.
    static void Connect(App& app, const std::string& name);

    GameSimulation _sim;
};
