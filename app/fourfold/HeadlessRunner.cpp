#include "app/fourfold/HeadlessRunner.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <sstream>

#include "app/fourfold/Autopilot.h"
#include "app/fourfold/GameSimulation.h"
#include "lobby/GameConnectionMenuController.h"
#include "match/Constants.h"
#include "match/GameController.h"
#include "match/GameServerSystem.h"
#include "match/Leaderboard.h"
#include "match/OnlinePlayer.h"
#include "match/StartGameLoadingScreenController.h"
#include "platform/engine/App.h"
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
    GameSimulation::Options simOptions;
    simOptions.Seed = _options.Seed;
    simOptions.FrameTime = _options.FrameTime;
    simOptions.AssetRoot = _options.AssetRoot;
    GameSimulation sim(simOptions);
    App& app = sim.AddClient("Player");
    Autopilot pilot(app);
    std::string failedScene;
    app.AddSceneLoadedListener([&failedScene](const std::string& name, bool loaded) {
        if (!loaded && failedScene.empty()) {
            failedScene = name;
        }
    });
    {
        App::Scope scope(app);
        NetworkClient* client = Network::Client();
        if (client == nullptr) {
            report.End = "no network client";
            return report;
        }
        NetworkSettings& settings = client->Settings();
        settings.NickName = "Player";
        settings.UserId = "headless-player";
        settings.AutomaticallySyncScene = true;
        client->ConnectUsingSettings();
        OnlinePlayer::Register();
        StartGameLoadingScreenController::SetScenePlaylist(_options.Only);
    }
    Simulation& simulation = sim.Sim();
    auto runUntil = [&](const std::function<bool()>& condition, float seconds) {
        const double end = simulation.Now() + seconds;
        while (simulation.Now() < end) {
            App::Scope scope(app);
            if (condition()) {
                return true;
            }
            pilot.Tick(simulation.FrameTime());
            simulation.Step();
        }
        return false;
    };
    if (!runUntil([] { return Network::IsConnectedAndReady(); }, ConnectSeconds)) {
        report.End = "could not reach the room service";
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
    {
        App::Scope scope(app);
        // The match length as the room owner's games chooser writes it; a shorter playlist
        // ends the match when it runs out.
        int games = _options.Games;
        const int playlist = static_cast<int>(_options.Only.size());
        if (playlist > 0) {
            const int chosen =
                games > 0 ? games : StartGameLoadingScreenController::DefaultGamesPerMatch;
            games = std::min(chosen, playlist);
        }
        if (games > 0) {
            Network::CurrentRoom()->SetCustomProperties(
                Hashtable{{Constants::MaxGameNumberProp, Value(int32_t{games})}});
        }
        GameConnectionMenuController::StartBotMatchIfJoined();
    }

    std::string scene;
    double sceneStart = simulation.Now();
    bool recorded = false;
    double playStart = -1.0;
    double playEnd = -1.0;
    while (true) {
        pilot.Tick(simulation.FrameTime());
        simulation.Step();
        App::Scope scope(app);
        if (!failedScene.empty()) {
            report.End = "scene \"" + failedScene + "\" failed to load";
            break;
        }
        const std::string& current = app.GetScene().Name();
        if (current != scene) {
            scene = current;
            sceneStart = simulation.Now();
            recorded = false;
            playStart = -1.0;
            playEnd = -1.0;
        }
        if (auto* controller = app.GetScene().FindObjectOfType<GameController>()) {
            if (controller->IsGameActive() && playStart < 0.0) {
                playStart = simulation.Now();
            } else if (!controller->IsGameActive() && playStart >= 0.0 && playEnd < 0.0) {
                playEnd = simulation.Now();
            }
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
            report.End = "the match stopped: back in the main menu";
            break;
        }
        if (!recorded && scene.rfind(MiniGamePrefix, 0) == 0 &&
            app.GetScene().FindObjectOfType<Leaderboard>() != nullptr) {
            recorded = true;
            report.Rounds.push_back(ReadRound(scene));
            if (playStart >= 0.0 && playEnd >= playStart) {
                report.Rounds.back().Seconds = playEnd - playStart;
            }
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
    return report;
}

std::string HeadlessRunner::ToJson(const Report& report) {
    nlohmann::ordered_json out;
    out["seed"] = report.Seed;
    out["rounds"] = nlohmann::ordered_json::array();
    for (const Round& round : report.Rounds) {
        nlohmann::ordered_json r;
        r["game"] = round.Game;
        r["scene"] = round.Scene;
        // Two decimals, as a number.
        r["seconds"] = std::round(round.Seconds * 100.0) / 100.0;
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
