#include "app/fourfold/HeadlessRunner.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>
#include <ostream>
#include <sstream>
#include <thread>

#include "app/fourfold/Autopilot.h"
#include "app/fourfold/ClientSetup.h"
#include "app/fourfold/GameSimulation.h"
#include "app/fourfold/StateHash.h"
#include "lobby/GameConnectionMenuController.h"
#include "match/Constants.h"
#include "match/GameServerSystem.h"
#include "match/Leaderboard.h"
#include "match/OnlinePlayer.h"
#include "match/StartGameLoadingScreenController.h"
#include "platform/engine/App.h"
#include "platform/net/EnetClientTransport.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkClient.h"

namespace {

constexpr const char* ResultScene = "ResultScene";
constexpr const char* MainMenuScene = "MainMenuScene";
constexpr const char* MiniGamePrefix = "GameScene_";
// Simulated seconds allowed to reach the room service and to get a room.
constexpr float ConnectSeconds = 10.0f;

int RoomInteger(const char* key) {
    NetworkRoom* room = Network::CurrentRoom();
    const Value* value = room != nullptr ? room->CustomProperties().Find(key) : nullptr;
    return static_cast<int>(value != nullptr ? value->AsInteger().value_or(0) : 0);
}

HeadlessRunner::Round ReadRound(const std::string& scene) {
    HeadlessRunner::Round round;
    round.Game = RoomInteger(Constants::CurrentGameNumberProp);
    round.Scene = scene;
    for (int seat = 1; seat <= Constants::MaxPlayersCount; ++seat) {
        std::shared_ptr<OnlinePlayer> player = GameServerSystem::GetOnlinePlayer(seat);
        round.Scores.push_back({seat, player ? player->Nickname : std::string(),
                                GameServerSystem::GetPlayerLocalScore(seat),
                                GameServerSystem::GetPlayerGlobalScore(seat),
                                GameServerSystem::GetPlayerLastGlobalScore(seat)});
    }
    return round;
}

// The final standings in the order the result scene's leaderboard shows them.
std::vector<HeadlessRunner::Place> ReadFinal() {
    std::vector<HeadlessRunner::Place> places;
    OnlinePlayerList* roster = GameServerSystem::GetPlayersList();
    if (roster == nullptr) {
        return places;
    }
    OnlinePlayerList order = *roster;  // a copy: the scene's leaderboard sorts the roster itself
    Leaderboard::SortForView(order, false);
    for (size_t i = 0; i < order.size(); ++i) {
        places.push_back({static_cast<int>(i) + 1, order[i]->ID, order[i]->Nickname,
                          GameServerSystem::GetPlayerGlobalScore(order[i]->ID)});
    }
    return places;
}

}  // namespace

HeadlessRunner::Report HeadlessRunner::Run(std::ostream* progress) {
    Report report;
    report.Seed = _options.Seed;
    if (_options.Games < 0 || _options.Games > StartGameLoadingScreenController::MaxGamesPerMatch) {
        report.End = "--games must be 1.." +
                     std::to_string(StartGameLoadingScreenController::MaxGamesPerMatch);
        return report;
    }
    // The in-process room service, or one client over ENet to a fourfold-server.
    std::unique_ptr<GameSimulation> local;
    std::unique_ptr<Simulation> remote;
    App* appPointer = nullptr;
    if (_options.Server.empty()) {
        GameSimulation::Options simOptions;
        simOptions.Seed = _options.Seed;
        simOptions.FrameTime = _options.FrameTime;
        simOptions.AssetRoot = _options.AssetRoot;
        local = std::make_unique<GameSimulation>(simOptions);
        appPointer = &local->AddClient(_options.Nickname);
    } else {
        const auto server = ParseServer(_options.Server);
        if (!server) {
            report.End = "--server must be HOST:PORT, got \"" + _options.Server + "\"";
            return report;
        }
        remote =
            std::make_unique<Simulation>(Simulation::Options{_options.Seed, _options.FrameTime});
        appPointer = &remote->AddApp(_options.Nickname);
        ClientSetup setup;
        setup.AssetRoot = _options.AssetRoot;
        setup.Transport = std::make_unique<EnetClientTransport>();
        SetUpClient(*appPointer, std::move(setup));
        if (NetworkClient* client = appPointer->Find<NetworkClient>()) {
            client->Settings().Host = server->first;
            client->Settings().Port = server->second;
        }
    }
    App& app = *appPointer;
    Simulation& simulation = local ? local->Sim() : *remote;
    Autopilot pilot(app);
    std::optional<FrontEndPilot> front;
    std::string failedScene;
    // Every load starts a round of its own, also a reload of the scene that is showing.
    int sceneLoads = 0;
    app.AddSceneLoadedListener([&failedScene, &sceneLoads](const std::string& name, bool loaded) {
        if (loaded) {
            ++sceneLoads;
        } else if (failedScene.empty()) {
            failedScene = name;
        }
    });
    // The match length as the room owner's games chooser writes it; a shorter playlist ends
    // the match when it runs out.
    int games = _options.Games;
    const int playlist = static_cast<int>(_options.Only.size());
    if (playlist > 0) {
        const int chosen =
            games > 0 ? games : StartGameLoadingScreenController::DefaultGamesPerMatch;
        games = std::min(chosen, playlist);
    }
    {
        App::Scope scope(app);
        NetworkClient* client = Network::Client();
        if (client == nullptr) {
            report.End = "no network client";
            return report;
        }
        StartGameLoadingScreenController::SetScenePlaylist(_options.Only);
        if (_options.FrontEnd) {
            FrontEndPilot::Options frontOptions;
            frontOptions.Mode = *_options.FrontEnd;
            frontOptions.Nickname = _options.Nickname;
            frontOptions.Code = _options.JoinCode;
            frontOptions.WaitPlayers = _options.WaitPlayers;
            frontOptions.Games = games;
            frontOptions.Skin = static_cast<int>(_options.Seed % 3) + 1;
            front.emplace(app, frontOptions);
            if (!app.LoadSceneNow(MainMenuScene)) {
                report.End = "the main menu failed to load";
                return report;
            }
        } else {
            NetworkSettings& settings = client->Settings();
            settings.NickName = _options.Nickname;
            settings.UserId = "headless-player";
            settings.AutomaticallySyncScene = true;
            client->ConnectUsingSettings();
            OnlinePlayer::Register();
        }
    }
    // Frames over a real server follow the wall clock, so that both ends keep time alike.
    auto nextFrame = std::chrono::steady_clock::now();
    const auto frame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(_options.FrameTime));
    auto step = [&] {
        if (front && app.GetScene().Name() == MainMenuScene) {
            front->Tick(simulation.FrameTime());
        }
        pilot.Tick(simulation.FrameTime());
        simulation.Step();
        if (remote) {
            nextFrame += frame;
            std::this_thread::sleep_until(nextFrame);
        }
    };
    bool wasConnected = false;
    // Why the connection ended, once it did after having been made ("" while it holds).
    auto lostConnection = [&]() -> std::string {
        App::Scope scope(app);
        NetworkClient* client = Network::Client();
        if (client->IsConnectedAndReady()) {
            wasConnected = true;
            return "";
        }
        if (const auto cause = client->LastDisconnectCause()) {
            return std::string(wasConnected ? "the connection to the room server was lost: "
                                            : "could not reach the room server: ") +
                   ToString(*cause);
        }
        return "";
    };
    auto runUntil = [&](const std::function<bool()>& condition, float seconds) {
        const double end = simulation.Now() + seconds;
        while (simulation.Now() < end) {
            {
                App::Scope scope(app);
                if (condition()) {
                    return true;
                }
            }
            if (!lostConnection().empty()) {
                return false;
            }
            step();
        }
        return false;
    };
    if (front) {
        // The menu: log in, get into a room, and (as master) start once the room is ready.
        const bool began = runUntil(
            [&] {
                if (NetworkRoom* room = Network::CurrentRoom();
                    room != nullptr && report.Room.empty()) {
                    report.Room = room->Name();
                    if (_options.Notices != nullptr &&
                        *_options.FrontEnd == FrontEndPilot::Way::Create) {
                        *_options.Notices << "room " << report.Room << "\n" << std::flush;
                    }
                }
                return app.GetScene().Name() != MainMenuScene || !front->Failure().empty();
            },
            _options.SceneSeconds);
        if (!front->Failure().empty() || !began) {
            const std::string lost = lostConnection();
            report.End = !lost.empty() ? lost
                         : !front->Failure().empty()
                             ? front->Failure()
                             : "the match did not begin within " +
                                   std::to_string(static_cast<int>(_options.SceneSeconds)) +
                                   " simulated seconds";
            return report;
        }
    } else {
        if (!runUntil([] { return Network::IsConnectedAndReady(); }, ConnectSeconds)) {
            const std::string lost = lostConnection();
            report.End = lost.empty() ? "could not reach the room service" : lost;
            return report;
        }
        {
            App::Scope scope(app);
            GameConnectionMenuController::OpenBotRoom();
        }
        if (!runUntil([] { return Network::InRoom(); }, ConnectSeconds)) {
            report.End = "could not open a room against bots";
            return report;
        }
        App::Scope scope(app);
        report.Room = Network::CurrentRoom()->Name();
        if (games > 0) {
            Network::CurrentRoom()->SetCustomProperties(
                Hashtable{{Constants::MaxGameNumberProp, Value(int32_t{games})}});
        }
        GameConnectionMenuController::StartBotMatchIfJoined();
    }

    std::string scene;
    int sceneLoad = -1;
    double sceneStart = simulation.Now();
    bool recorded = false;
    while (true) {
        step();
        App::Scope scope(app);
        if (!failedScene.empty()) {
            report.End = "scene \"" + failedScene + "\" failed to load";
            break;
        }
        if (sceneLoad != sceneLoads) {
            sceneLoad = sceneLoads;
            scene = app.GetScene().Name();
            sceneStart = simulation.Now();
            recorded = false;
        }
        if (scene == ResultScene) {
            report.Final = ReadFinal();
            report.End = ResultScene;
            if (progress != nullptr) {
                *progress << FinalLine(report) << "\n";
            }
            break;
        }
        if (scene == MainMenuScene) {
            const std::string lost = lostConnection();
            report.End = lost.empty() ? "the match stopped: back in the main menu" : lost;
            break;
        }
        if (!recorded && scene.rfind(MiniGamePrefix, 0) == 0 &&
            app.GetScene().FindObjectOfType<Leaderboard>() != nullptr) {
            recorded = true;
            report.Rounds.push_back(ReadRound(scene));
            report.Hash = StateHash::Fold(report.Hash, StateHash::Of(app));
            if (progress != nullptr) {
                *progress << RoundLine(report.Rounds.back()) << "\n" << std::flush;
            }
        }
        if (simulation.Now() - sceneStart > _options.SceneSeconds) {
            report.End = "scene \"" + scene + "\" did not finish within " +
                         std::to_string(static_cast<int>(_options.SceneSeconds)) +
                         " simulated seconds";
            break;
        }
    }
    report.Hash = StateHash::Fold(report.Hash, StateHash::Of(app));
    return report;
}

std::optional<std::pair<std::string, uint16_t>> HeadlessRunner::ParseServer(
    const std::string& text) {
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) {
        return std::nullopt;
    }
    const std::string digits = text.substr(colon + 1);
    if (digits.size() > 5 || !std::all_of(digits.begin(), digits.end(),
                                          [](unsigned char c) { return std::isdigit(c) != 0; })) {
        return std::nullopt;
    }
    const int port = std::stoi(digits);
    if (port < 1 || port > 65535) {
        return std::nullopt;
    }
    return std::make_pair(text.substr(0, colon), static_cast<uint16_t>(port));
}

std::string HeadlessRunner::ToJson(const Report& report) {
    nlohmann::ordered_json out;
    out["seed"] = report.Seed;
    out["rounds"] = nlohmann::ordered_json::array();
    for (const Round& round : report.Rounds) {
        nlohmann::ordered_json r;
        r["game"] = round.Game;
        r["scene"] = round.Scene;
        r["scores"] = nlohmann::ordered_json::array();
        for (const SeatScore& s : round.Scores) {
            r["scores"].push_back({{"seat", s.Seat},
                                   {"nickname", s.Nickname},
                                   {"local", s.Local},
                                   {"global", s.Global},
                                   {"last", s.Last}});
        }
        out["rounds"].push_back(std::move(r));
    }
    out["final"] = nlohmann::ordered_json::array();
    for (const Place& p : report.Final) {
        out["final"].push_back(
            {{"place", p.Rank}, {"seat", p.Seat}, {"nickname", p.Nickname}, {"global", p.Global}});
    }
    out["end"] = report.End;
    out["hash"] = StateHash::ToHex(report.Hash);
    return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string HeadlessRunner::RoundLine(const Round& round) {
    std::ostringstream line;
    line << "Game " << round.Game << " " << round.Scene << ":";
    for (const SeatScore& s : round.Scores) {
        line << "  [" << s.Seat << "] " << s.Nickname << " local " << s.Local << ", global "
             << s.Global << " (+" << s.Last << ")";
    }
    return line.str();
}

std::string HeadlessRunner::FinalLine(const Report& report) {
    std::ostringstream line;
    line << "Final standings:";
    for (const Place& p : report.Final) {
        line << "  " << p.Rank << ". " << p.Nickname << " (seat " << p.Seat << ") " << p.Global;
    }
    return line.str();
}
