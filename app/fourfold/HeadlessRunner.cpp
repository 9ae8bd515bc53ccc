#include "app/fourfold/HeadlessRunner.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <ostream>
#include <sstream>

#include "app/fourfold/Autopilot.h"
#include "app/fourfold/GameSimulation.h"
#include "lobby/GameConnectionMenuController.h"
#include "match/Constants.h"
#include "match/GameServerSystem.h"
#include "match/Leaderboard.h"
#include "match/OnlinePlayer.h"
#include "match/StartGameLoadingScreenController.h"
#include "platform/engine/App.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkPlayer.h"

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

HeadlessRunner::HeadlessRunner(Options options) : _options(std::move(options)) {
    GameSimulation::Options simOptions;
    simOptions.Seed = _options.Seed;
    simOptions.FrameTime = _options.FrameTime;
    simOptions.AssetRoot = _options.AssetRoot;
    _sim = std::make_unique<GameSimulation>(simOptions);
    _app = &_sim->AddClient("Player");
    if (_options.UseAutopilot) {
        _pilot = std::make_unique<Autopilot>(*_app);
    }
    _app->AddSceneLoadedListener([this](const std::string& name, bool loaded) {
        if (!loaded && _failedScene.empty()) {
            _failedScene = name;
        }
        ++_loads;
    });
    _report.Seed = _options.Seed;
}

HeadlessRunner::~HeadlessRunner() = default;

HeadlessRunner::Report HeadlessRunner::Run(std::ostream* progress) {
    if (Start(progress)) {
        while (Advance()) {
        }
    }
    return _report;
}

void HeadlessRunner::Step() {
    if (_pilot) {
        _pilot->Tick(_sim->Sim().FrameTime());
    }
    _sim->Sim().Step();
}

bool HeadlessRunner::Start(std::ostream* progress) {
    _progress = progress;
    _over = true;
    if (_options.Games < 0 || _options.Games > StartGameLoadingScreenController::MaxGamesPerMatch) {
        _report.End = "--games must be 1.." +
                      std::to_string(StartGameLoadingScreenController::MaxGamesPerMatch);
        return false;
    }
    App& app = *_app;
    {
        App::Scope scope(app);
        NetworkClient* client = Network::Client();
        if (client == nullptr) {
            _report.End = "no network client";
            return false;
        }
        NetworkSettings& settings = client->Settings();
        settings.NickName = "Player";
        settings.UserId = "headless-player";
        settings.AutomaticallySyncScene = true;
        client->ConnectUsingSettings();
        OnlinePlayer::Register();
        StartGameLoadingScreenController::SetScenePlaylist(_options.Only);
    }
    Simulation& simulation = _sim->Sim();
    auto runUntil = [&](const std::function<bool()>& condition, float seconds) {
        const double end = simulation.Now() + seconds;
        while (simulation.Now() < end) {
            App::Scope scope(app);
            if (condition()) {
                return true;
            }
            Step();
        }
        return false;
    };
    if (!runUntil([] { return Network::IsConnectedAndReady(); }, ConnectSeconds)) {
        _report.End = "could not reach the room service";
        return false;
    }
    {
        App::Scope scope(app);
        GameConnectionMenuController::OpenBotRoom();
    }
    if (!runUntil([] { return Network::InRoom(); }, ConnectSeconds)) {
        _report.End = "could not open a room against bots";
        return false;
    }
    {
        App::Scope scope(app);
        NetworkPlayer* local = Network::LocalPlayer();
        if (_options.Skin != 0 && local != nullptr) {
            local->SetCustomProperties(
                Hashtable{{Constants::PlayerSkin, Value(static_cast<int16_t>(_options.Skin))}});
        }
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
    _sceneStart = simulation.Now();
    _over = false;
    return true;
}

bool HeadlessRunner::Advance() {
    if (_over) {
        return false;
    }
    Simulation& simulation = _sim->Sim();
    Step();
    App& app = *_app;
    App::Scope scope(app);
    _over = true;
    if (!_failedScene.empty()) {
        _report.End = "scene \"" + _failedScene + "\" failed to load";
        return false;
    }
    // A new load starts a new round, also of the scene that was playing (a playlist may name
    // a scene twice in a row).
    if (_loads != _seenLoads) {
        _seenLoads = _loads;
        _scene = app.GetScene().Name();
        _sceneStart = simulation.Now();
        _recorded = false;
    }
    if (_scene == ResultScene) {
        _report.Final = ReadFinal();
        _report.End = ResultScene;
        if (_progress != nullptr) {
            *_progress << FinalLine(_report) << "\n";
        }
        return false;
    }
    if (_scene == MainMenuScene) {
        _report.End = "the match stopped: back in the main menu";
        return false;
    }
    if (!_recorded && _scene.rfind(MiniGamePrefix, 0) == 0 &&
        app.GetScene().FindObjectOfType<Leaderboard>() != nullptr) {
        _recorded = true;
        _report.Rounds.push_back(ReadRound(_scene));
        if (_progress != nullptr) {
            *_progress << RoundLine(_report.Rounds.back()) << "\n" << std::flush;
        }
    }
    if (simulation.Now() - _sceneStart > _options.SceneSeconds) {
        _report.End = "scene \"" + _scene + "\" did not finish within " +
                      std::to_string(static_cast<int>(_options.SceneSeconds)) +
                      " simulated seconds";
        return false;
    }
    _over = false;
    return true;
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
