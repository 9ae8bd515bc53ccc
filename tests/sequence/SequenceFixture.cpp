/*
 * Drives whole matches in one process: a simulation holds an app per player, joined by a loopback
 * network, and steps them all in simulated time. Players are added and connected first, then one
 * creates the room, the others join it, and the master starts the match. Requests are issued with
 * the acting app in scope, and the simulation must then run for their answers to arrive. Rounds
 * come from a temporary asset folder in which each round scene is replaced by one that scores
 * itself at once.
 */
#include "tests/sequence/SequenceFixture.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "match/GameController.h"
#include "match/GameScenesController.h"
#include "match/GameServerSystem.h"
#include "match/OnlinePlayer.h"
#include "match/RoomWriteRules.h"
#include "platform/device/Preferences.h"
#include "platform/engine/App.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Random.h"
#include "platform/net/client/Network.h"
#include "platform/net/client/NetworkClient.h"
#include "tests/support/AwayLink.h"

namespace fs = std::filesystem;

namespace {

// A round controller that scores the round before its first frame: each seat gains 0..3
// points from the master's seeded generator. No heroes, no hint panel.
class InstantRound : public GameController {
protected:
    // Scores all four seats, even those without a player. A draw of 2 adds 2 to the seat's local
    // and global scores and sets its last global score to 2. Other clients return early, so they
    // draw no points of their own.
    void PrepareMaster() override {
        if (!Network::IsMasterClient()) {
            return;
        }
        for (int seat = 1; seat <= 4; ++seat) {
            const int points = Random::Range(0, 4);
            GameServerSystem::AddLocalScore(seat, points);
            GameServerSystem::AddGlobalScore(seat, points);
            GameServerSystem::SetLastGlobalScore(seat, points);
        }
    }
};

// Registers the component before any scene is loaded, then builds the asset folder under a name
// holding the process id, so test processes running side by side don't share one.
std::string MakeAssets() {
    ComponentRegistry::Global().Register<InstantRound>("InstantRound");
    const fs::path source = FOURFOLD_ASSETS_DIR;
    const fs::path root =
        fs::temp_directory_path() / ("fourfold-sequence-" + std::to_string(::getpid()));
    // An ended process may have had the same id, and copy_file throws when its target exists.
    fs::remove_all(root);
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "templates");
    fs::copy_file(source / "physics.json", root / "physics.json");
    for (const char* scene : {"StartingGameLoadingScene", "ResultScene", "MainMenuScene"}) {
        fs::copy_file(source / "scenes" / (std::string(scene) + ".json"),
                      root / "scenes" / (std::string(scene) + ".json"));
    }
    for (const char* name : {"LeaderboardCell", "PlayerScoreCell", "HeroesDatabase",
                             "RoomListingCell", "PlayerListingCell"}) {
        fs::copy_file(source / "templates" / (std::string(name) + ".json"),
                      root / "templates" / (std::string(name) + ".json"));
    }
    const fs::path round = fs::path(FOURFOLD_SEQUENCE_TEST_ASSETS) / "InstantRound.json";
    // The same round file is copied under each scene name, so whichever scene a playlist picks
    // loads the instant round.
    for (const std::string& scene : GameScenesController::AllScenes()) {
        fs::copy_file(round, root / "scenes" / (scene + ".json"));
    }
    return root.string();
}

}  // namespace

// The static local builds the folder on the first call; later calls in the process reuse it.
const std::string& InstantRoundAssets() {
    static const std::string root = MakeAssets();
    return root;
}

MatchFixture::MatchFixture(uint64_t seed, float delay)
    : MatchFixture(seed, [delay] {
          LoopbackNetwork::Options network;
          network.Delay = delay;
          return network;
      }()) {}

MatchFixture::MatchFixture(uint64_t seed, const LoopbackNetwork::Options& network,
                           const std::string& assetRoot)
    : _sim([seed, &network, &assetRoot] {
          GameSimulation::Options options;
          options.Seed = seed;
          options.Network = network;
          // Thirty frames a simulated second: Run(0.2f) is about six frames.
          options.FrameTime = 1.0f / 30.0f;
          options.AssetRoot = assetRoot;
          return options;
      }()) {}

NetworkClient& MatchFixture::ClientOf(App& app) {
    return *app.Find<NetworkClient>();
}

const std::string& MatchFixture::SceneOf(App& app) {
    return app.GetScene().Name();
}

// A null transport selects the AddClient overload that takes none. The wait for the connection
// steps the players added earlier too.
App& MatchFixture::AddPlayer(const std::string& name, std::unique_ptr<ClientTransport> transport,
                             std::unique_ptr<Preferences> prefs) {
    App& app = transport ? _sim.AddClient(name, std::move(transport), std::move(prefs))
                         : _sim.AddClient(name, std::move(prefs));
    Connect(app, name);
    {
        App::Scope scope(app);
        OnlinePlayer::Register();
    }
    NetworkClient& client = ClientOf(app);
    RunUntil([&client] { return client.IsConnectedAndReady(); });
    return app;
}

App& MatchFixture::AddPlayerOnAwayLink(const std::string& name, AwayLink*& link) {
    auto away = std::make_unique<AwayLink>(_sim.Network().CreateClient());
    // Read before the move, which leaves `away` null. The caller gets a non-owning pointer.
    link = away.get();
    return AddPlayer(name, std::move(away));
}

// Loads the menu before connecting, so its objects are there when the answers arrive. Doesn't wait
// for the connection: the caller runs the simulation. A failed load returns before Connect.
void MatchFixture::StartOnTheMainMenu(App& app, const std::string& name) {
    {
        App::Scope scope(app);
        ASSERT_TRUE(app.LoadSceneNow("MainMenuScene"));
    }
    Connect(app, name);
}

void MatchFixture::Connect(App& app, const std::string& name) {
    App::Scope scope(app);
    NetworkClient& client = ClientOf(app);
    client.Settings().NickName = name;
    // The name doubles as the user id, so an app added again under the same name connects as the
    // same user.
    client.Settings().UserId = name;
    client.Settings().AutomaticallySyncScene = true;
    client.ConnectUsingSettings();
}

void MatchFixture::CreateRoom(App& app) {
    NetworkClient& client = ClientOf(app);
    RoomOptions options;
    options.MaxPlayers = 4;
    options.PublishUserId = true;
    RoomWriteRules::Declare(options);
    {
        App::Scope scope(app);
        client.CreateRoom("1234", options);
    }
    RunUntil([&client] { return client.InRoom(); });
}

void MatchFixture::JoinRoom(App& app) {
    NetworkClient& client = ClientOf(app);
    {
        App::Scope scope(app);
        client.JoinRoom("1234");
    }
    RunUntil([&client] { return client.InRoom(); });
}

void MatchFixture::LeaveRoom(App& app) {
    NetworkClient& client = ClientOf(app);
    {
        App::Scope scope(app);
        client.LeaveRoom();
    }
    RunUntil([&client] { return !client.InRoom(); });
    // Gives the remaining players a few frames to handle the departure.
    Run(0.2f);
}

// Only requests the load; the caller must step the simulation for the match to proceed.
void MatchFixture::StartMatch(App& master) {
    App::Scope scope(master);
    Network::LoadLevel("StartingGameLoadingScene");
}

bool MatchFixture::RunUntil(const std::function<bool()>& condition, float seconds) {
    return _sim.Sim().RunUntil(condition, seconds);
}

void MatchFixture::Run(float seconds) {
    _sim.Sim().Run(seconds);
}
