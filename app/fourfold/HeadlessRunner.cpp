/*
 * Plays one match without a window, either on an in-process room service or on a remote server,
 * and gathers rounds, final standings and a state hash into a report. Start checks the options,
 * then either loads the main menu or connects and opens a room against bots. After that Advance
 * steps one frame per call, through the menu first and then the match scenes, until it returns
 * false and the report says why it ended. Scene loads reach Advance through a counter that the
 * load listener raises, and time limits are measured in simulated seconds. Calls into Network and
 * the game's static functions are made inside an App::Scope.
 */
#include "app/fourfold/HeadlessRunner.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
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
#include "match/GameController.h"
#include "match/GameServerSystem.h"
#include "match/Leaderboard.h"
#include "match/OnlinePlayer.h"
#include "match/StartGameLoadingScreenController.h"
#include "platform/device/FilePreferences.h"
#include "platform/engine/App.h"
#include "platform/engine/Simulation.h"
#include "platform/net/client/Network.h"
#include "platform/net/client/NetworkClient.h"
#include "platform/net/service/EnetClientTransport.h"
#include "platform/net/service/ServerAddress.h"

namespace {

constexpr const char* ResultScene = "ResultScene";
constexpr const char* MainMenuScene = "MainMenuScene";
constexpr const char* MiniGamePrefix = "GameScene_";
// Simulated seconds allowed to reach the room service and to get a room.
constexpr float ConnectSeconds = 10.0f;

// Gives 0 when there is no current room, when the key is absent and when its value is not an
// integer, so a caller cannot tell these from a stored 0.
int RoomInteger(const char* key) {
    NetworkRoom* room = Network::CurrentRoom();
    const Value* value = room != nullptr ? room->CustomProperties().Find(key) : nullptr;
    return static_cast<int>(value != nullptr ? value->AsInteger().value_or(0) : 0);
}

// Writes a row for every seat from 1 to MaxPlayersCount, also for seats without a player, whose
// nickname stays empty. Rows therefore keep the same count and order in every round.
HeadlessRunner::Round ReadRound(const std::string& scene) {
    HeadlessRunner::Round round;
    round.Game = RoomInteger(Constants::CurrentGameNumberProp);
    round.Scene = scene;
    for (int seat = 1; seat <= Constants::MaxPlayersCount; ++seat) {
        std::shared_ptr<OnlinePlayer> player = GameServerSystem::GetOnlinePlayer(seat);
        round.Scores.push_back({seat, player ? player->Nickname : std::string(),
                                GameServerSystem::GetPlayerLocalScore(seat),
                                GameServerSystem::GetPlayerGlobalScore(seat),
                                GameServerSystem::GetPlayerLastGlobalScore(seat),
                                GameServerSystem::GetTeam(seat)});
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
    // Places works on the list already sorted, so ranks[i] belongs to order[i]; sorting again
    // between the two calls would pair ranks with the wrong players.
    const std::vector<int> ranks = Leaderboard::Places(order, false);
    for (size_t i = 0; i < order.size(); ++i) {
        places.push_back({ranks[i], order[i]->ID, order[i]->Nickname,
                          GameServerSystem::GetPlayerGlobalScore(order[i]->ID)});
    }
    return places;
}

// Null means that no file was named; on the in-process service AddClient then keeps the
// preferences in memory.
std::unique_ptr<Preferences> MakePreferences(const HeadlessRunner::Options& options) {
    if (options.PreferencesFile.empty()) {
        return nullptr;
    }
    return std::make_unique<FilePreferences>(options.PreferencesFile);
}

}  // namespace

// An empty Server option builds _sim, any other value builds _remote, and exactly one of the two
// is set from then on. Sim() and Step() rely on that. The load listener keeps a pointer to this
// runner, so the object must stay at its address while the app can still load scenes.
HeadlessRunner::HeadlessRunner(Options options) : _options(std::move(options)) {
    if (_options.Server.empty()) {
        GameSimulation::Options simOptions;
        simOptions.Seed = _options.Seed;
        simOptions.FrameTime = _options.FrameTime;
        simOptions.AssetRoot = _options.AssetRoot;
        _sim = std::make_unique<GameSimulation>(simOptions);
        _app = &_sim->AddClient(_options.Nickname, MakePreferences(_options));
    } else {
        _remote =
            std::make_unique<Simulation>(Simulation::Options{_options.Seed, _options.FrameTime});
        _app = &_remote->AddApp(_options.Nickname);
        ClientSetup setup;
        setup.AssetRoot = _options.AssetRoot;
        setup.Transport = std::make_unique<EnetClientTransport>();
        setup.Server = _options.Server;
        setup.Prefs = MakePreferences(_options);
        SetUpClient(*_app, std::move(setup));
        // A bad address does not stop the constructor: the text is kept in _setupError, and Start
        // refuses to run with it.
        const auto server = ServerAddress::ParseRoomServer(_options.Server);
        NetworkClient* client = _app->Find<NetworkClient>();
        if (!server) {
            _setupError = "--server must be HOST[:PORT], got \"" + _options.Server + "\"";
        } else if (client != nullptr) {
            client->Settings().Host = server->Host;
            client->Settings().Port = server->Port;
        }
    }
    if (_options.UseAutopilot) {
        _pilot = std::make_unique<Autopilot>(*_app);
    }
    // Every load starts a round of its own, also a reload of the scene that is showing.
    _app->AddSceneLoadedListener([this](const std::string& name, bool loaded) {
        // Only the first failed scene is kept, as the later ones may just follow from it. Failed
        // loads raise the counter too.
        if (!loaded && _failedScene.empty()) {
            _failedScene = name;
        }
        ++_loads;
    });
    _report.Seed = _options.Seed;
}

HeadlessRunner::~HeadlessRunner() = default;

// The report comes back in either case; when Start refuses, its End holds the reason and no rounds
// are in it.
HeadlessRunner::Report HeadlessRunner::Run(std::ostream* progress) {
    if (Start(progress)) {
        while (Advance()) {
        }
    }
    return _report;
}

Simulation& HeadlessRunner::Sim() {
    return _sim ? _sim->Sim() : *_remote;
}

// The pilots act before the simulation steps, so what they do is in place for that same frame. The
// front-end pilot is ticked only while the main menu is the current scene.
void HeadlessRunner::Step() {
    Simulation& simulation = Sim();
    if (_front && _app->GetScene().Name() == MainMenuScene) {
        _front->Tick(simulation.FrameTime());
    }
    if (_pilot) {
        _pilot->Tick(simulation.FrameTime());
    }
    simulation.Step();
    if (_remote) {
        // Frames over a real server follow the wall clock, so that both ends keep time alike.
        _nextFrame += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(_options.FrameTime / _options.Pace));
        // Deadlines add up instead of being counted from the last wake-up, so a late frame is
        // followed by shorter waits until the pace is caught up. A FrameTime of 1/60 with Pace 2
        // puts them about 8.3 ms apart.
        std::this_thread::sleep_until(_nextFrame);
    }
}

// An empty string means "not lost", which covers both a ready connection and one still being made
// with no disconnect cause yet. _wasConnected only picks the wording. The client is used without a
// null check because Start turns away an app that has none.
std::string HeadlessRunner::LostConnection() {
    App::Scope scope(*_app);
    NetworkClient* client = Network::Client();
    if (client->IsConnectedAndReady()) {
        _wasConnected = true;
        return "";
    }
    if (const auto cause = client->LastDisconnectCause()) {
        return std::string(_wasConnected ? "the connection to the room server was lost: "
                                         : "could not reach the room server: ") +
               ToString(*cause);
    }
    return "";
}

// The condition is tested before each step, so one that already holds costs no simulated time. A
// false result means either that time ran out or that the connection was lost; StartBotRoom asks
// LostConnection again to tell them apart after its first wait.
bool HeadlessRunner::RunUntil(const std::function<bool()>& condition, float seconds) {
    Simulation& simulation = Sim();
    const double end = simulation.Now() + seconds;
    while (simulation.Now() < end) {
        {
            App::Scope scope(*_app);
            if (condition()) {
                return true;
            }
        }
        if (!LostConnection().empty()) {
            return false;
        }
        Step();
    }
    return false;
}

bool HeadlessRunner::Start(std::ostream* progress) {
    _progress = progress;
    // Set first and cleared only at the end, so that after any early return Advance gives false at
    // once.
    _over = true;
    // Zero passes and means no chosen length: SetMatchChoices then leaves the length property out
    // of the room, unless a playlist sets one below.
    if (_options.Games < 0 || _options.Games > StartGameLoadingScreenController::MaxGamesPerMatch) {
        _report.End = "--games must be 1.." +
                      std::to_string(StartGameLoadingScreenController::MaxGamesPerMatch);
        return false;
    }
    if (!_setupError.empty()) {
        _report.End = _setupError;
        return false;
    }
    // Pace divides the frame time in Step. The negated comparison also turns away NaN, which "Pace
    // <= 0.0" would let through.
    if (!(_options.Pace > 0.0)) {
        _report.End = "--pace must be above 0";
        return false;
    }
    // The match length as the room owner's games chooser writes it; a shorter playlist ends
    // the match when it runs out.
    _games = _options.Games;
    const int playlist = static_cast<int>(_options.Only.size());
    if (playlist > 0) {
        // A playlist of 3 with Games 2 gives 2, and a playlist of 1 gives 1 whatever Games asks
        // for. With Games 0 the default length takes the place of the chosen one before the
        // minimum is taken.
        const int chosen =
            _games > 0 ? _games : StartGameLoadingScreenController::DefaultGamesPerMatch;
        _games = std::min(chosen, playlist);
    }
    _nextFrame = std::chrono::steady_clock::now();
    {
        App::Scope scope(*_app);
        NetworkClient* client = Network::Client();
        if (client == nullptr) {
            _report.End = "no network client";
            return false;
        }
        StartGameLoadingScreenController::SetScenePlaylist(_options.Only);
        StartGameLoadingScreenController::SetBotsInEverySeat(_options.BotsOnly);
        if (_options.FrontEnd) {
            FrontEndPilot::Options frontOptions;
            frontOptions.Mode = *_options.FrontEnd;
            frontOptions.Nickname = _options.Nickname;
            frontOptions.Code = _options.JoinCode;
            frontOptions.WaitPlayers = _options.WaitPlayers;
            frontOptions.Games = _games;
            // Spreads the skins over 1 to 3 by seed, repeatably: seed 1 gives 2, seed 2 gives 3,
            // seed 3 gives 1.
            frontOptions.Skin = static_cast<int>(_options.Seed % 3) + 1;
            // Without the autopilot a person works the menu: _front stays empty, Step ticks no
            // front-end pilot and AdvanceMenu sees no pilot failure.
            if (_options.UseAutopilot) {
                _front.emplace(*_app, frontOptions);
            }
            if (!_app->LoadSceneNow(MainMenuScene)) {
                _report.End = "the main menu failed to load";
                return false;
            }
        } else {
            // The settings must be filled in before ConnectUsingSettings, which connects with
            // them.
            NetworkSettings& settings = client->Settings();
            settings.NickName = _options.Nickname;
            settings.UserId = "headless-player";
            settings.AutomaticallySyncScene = true;
            client->ConnectUsingSettings();
            OnlinePlayer::Register();
        }
    }
    // With a front end the room comes about later, frame by frame in AdvanceMenu. Without one,
    // StartBotRoom steps the simulation right here until the room is open, so Start returns with
    // the match already requested.
    _inMenu = _options.FrontEnd.has_value();
    if (!_inMenu && !StartBotRoom()) {
        return false;
    }
    _sceneStart = Sim().Now();
    _over = false;
    return true;
}

// Plays one frame of the menu and returns false when the run is over. Leaving the menu scene
// counts as the match beginning, but not in a frame where the pilot reports a failure. When the
// connection is lost as well, that is the reason reported.
bool HeadlessRunner::AdvanceMenu() {
    Step();
    App::Scope scope(*_app);
    // The empty report field makes this happen once, for the first room entered.
    if (NetworkRoom* room = Network::CurrentRoom(); room != nullptr && _report.Room.empty()) {
        _report.Room = room->Name();
        // The room's code, for friends to join it and for tools to see where a player landed.
        if (_options.Notices != nullptr && *_options.FrontEnd != FrontEndPilot::Way::Bots) {
            *_options.Notices << "room " << _report.Room << "\n" << std::flush;
        }
        // A match against bots starts as its room opens, before any room screen: the match
        // length goes into the room here, as the games chooser would write it.
        if (Network::IsMasterClient()) {
            SetMatchChoices(*room);
        }
    }
    const std::string failure = _front ? _front->Failure() : std::string();
    if (failure.empty() && _app->GetScene().Name() != MainMenuScene) {
        _inMenu = false;
        // The time limit starts afresh, so time spent in the menu does not count against the first
        // match scene. _seenLoads is left behind on purpose: the next Advance sees the difference
        // and sets up the round's state for the scene now showing.
        _sceneStart = Sim().Now();
        return true;
    }
    const std::string lost = LostConnection();
    if (!lost.empty() || !failure.empty()) {
        _report.End = !lost.empty() ? lost : failure;
        return false;
    }
    if (Sim().Now() - _sceneStart > _options.SceneSeconds) {
        _report.End = "the match did not begin within " +
                      std::to_string(static_cast<int>(_options.SceneSeconds)) +
                      " simulated seconds";
        return false;
    }
    return true;
}

// Writes only what was chosen. With no length and no bot level no call is made, and the room keeps
// the properties it has.
void HeadlessRunner::SetMatchChoices(NetworkRoom& room) const {
    Hashtable choices;
    if (_games > 0) {
        choices.Set(Constants::MaxGameNumberProp, Value(int32_t{_games}));
    }
    if (_options.Bots) {
        choices.Set(Constants::BotLevelProp, Value(static_cast<int32_t>(*_options.Bots)));
    }
    if (!choices.Empty()) {
        room.SetCustomProperties(choices);
    }
}

// Connects, opens the room, waits to be in it, and only then writes the skin and the match
// choices. They go in before StartBotMatchIfJoined, so the match starts with them already set.
bool HeadlessRunner::StartBotRoom() {
    if (!RunUntil([] { return Network::IsConnectedAndReady(); }, ConnectSeconds)) {
        const std::string lost = LostConnection();
        _report.End = lost.empty() ? "could not reach the room service" : lost;
        return false;
    }
    {
        App::Scope scope(*_app);
        GameConnectionMenuController::OpenBotRoom();
    }
    if (!RunUntil([] { return Network::InRoom(); }, ConnectSeconds)) {
        _report.End = "could not open a room against bots";
        return false;
    }
    App::Scope scope(*_app);
    _report.Room = Network::CurrentRoom()->Name();
    NetworkPlayer* local = Network::LocalPlayer();
    // Skin 0 stands for no choice and leaves the player's property unset.
    if (_options.Skin != 0 && local != nullptr) {
        local->SetCustomProperties(
            Hashtable{{Constants::PlayerSkin, Value(static_cast<int16_t>(_options.Skin))}});
    }
    SetMatchChoices(*Network::CurrentRoom());
    GameConnectionMenuController::StartBotMatchIfJoined();
    return true;
}

// Folds the last state into the hash and returns false, so that Advance can end with "return
// Stop(...)". It does not touch _over, which Advance has set by then.
bool HeadlessRunner::Stop(std::string end) {
    _report.End = std::move(end);
    _report.Hash = StateHash::Fold(_report.Hash, StateHash::Of(*_app));
    return false;
}

// Plays one frame and returns true while there is more to play. A scene's checks run in order:
// failed load, new round, result, main menu, round record, time limit.
bool HeadlessRunner::Advance() {
    if (_over) {
        return false;
    }
    if (_inMenu) {
        _over = !AdvanceMenu();
        return !_over;
    }
    Simulation& simulation = Sim();
    Step();
    App& app = *_app;
    App::Scope scope(app);
    // Assumed over until the last lines clear it, so every return through Stop leaves the runner
    // finished.
    _over = true;
    if (!_failedScene.empty()) {
        return Stop("scene \"" + _failedScene + "\" failed to load");
    }
    // A new load starts a new round, also of the scene that was playing (a playlist may name
    // a scene twice in a row).
    if (_loads != _seenLoads) {
        _seenLoads = _loads;
        _scene = app.GetScene().Name();
        _sceneStart = simulation.Now();
        // Everything measured per round is reset here; a field added for a round needs its reset
        // here too. The value -1 marks a time not yet taken, since 0 could be a real clock
        // reading.
        _recorded = false;
        _playStart = -1.0;
        _playEnd = -1.0;
        _controller = app.GetScene().FindObjectOfType<GameController>();
        _out.clear();
        _outSeen = 0;
    }
    if (GameController* controller = _controller.Get()) {
        const std::vector<int>& disabled = controller->DisabledSeats();
        // Seats newly listed in the same frame form one group. If the list goes from {3} to {3, 1,
        // 4}, _outSeen is 1 and the new group is {1, 4}. In Race mode no group is kept, but the
        // count still moves on.
        if (disabled.size() > _outSeen && controller->GetGameMode() != GameMode::Race) {
            _out.emplace_back(disabled.begin() + static_cast<std::ptrdiff_t>(_outSeen),
                              disabled.end());
        }
        _outSeen = disabled.size();
        // Play is timed by the app's clock, which stands still while the match pauses.
        const double now = app.GetTimeState().Now;
        // Only the first active stretch is timed: once _playEnd is set, a later change of the
        // active state alters nothing. Active at 12.0 and inactive at 47.5 gives 35.5 seconds.
        if (controller->IsGameActive() && _playStart < 0.0) {
            _playStart = now;
        } else if (!controller->IsGameActive() && _playStart >= 0.0 && _playEnd < 0.0) {
            _playEnd = now;
        }
    }
    if (_scene == ResultScene) {
        _report.Final = ReadFinal();
        if (_progress != nullptr) {
            *_progress << FinalLine(_report) << "\n";
        }
        return Stop(ResultScene);
    }
    if (_scene == MainMenuScene) {
        const std::string lost = LostConnection();
        return Stop(lost.empty() ? "the match stopped: back in the main menu" : lost);
    }
    // The rfind call tests whether the name starts with the prefix. A Leaderboard in a mini-game
    // scene marks the round as scored, and _recorded keeps the frames that follow from adding the
    // same round again.
    if (!_recorded && _scene.rfind(MiniGamePrefix, 0) == 0 &&
        app.GetScene().FindObjectOfType<Leaderboard>() != nullptr) {
        _recorded = true;
        _report.Rounds.push_back(ReadRound(_scene));
        _report.Rounds.back().Out = _out;
        // If either end of play was not seen, Seconds keeps its default.
        if (_playStart >= 0.0 && _playEnd >= _playStart) {
            _report.Rounds.back().Seconds = _playEnd - _playStart;
        }
        // Each round's state is folded onto the hash so far, so the final value depends on all
        // recorded rounds and on their order.
        _report.Hash = StateHash::Fold(_report.Hash, StateHash::Of(app));
        if (_progress != nullptr) {
            *_progress << RoundLine(_report.Rounds.back()) << "\n" << std::flush;
        }
    }
    // The limit applies to each scene load, in simulated time, so a slow machine does not bring it
    // closer.
    if (simulation.Now() - _sceneStart > _options.SceneSeconds) {
        return Stop("scene \"" + _scene + "\" did not finish within " +
                    std::to_string(static_cast<int>(_options.SceneSeconds)) + " simulated seconds");
    }
    _over = false;
    return true;
}

// An ordered_json keeps keys in the order they are set here, so the field order in the text
// follows this code.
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
                                   {"last", s.Last},
                                   {"team", s.Team}});
        }
        r["out"] = round.Out;
        out["rounds"].push_back(std::move(r));
    }
    out["final"] = nlohmann::ordered_json::array();
    for (const Place& p : report.Final) {
        out["final"].push_back(
            {{"place", p.Rank}, {"seat", p.Seat}, {"nickname", p.Nickname}, {"global", p.Global}});
    }
    out["end"] = report.End;
    // Written as text, because many JSON readers hold numbers as doubles and would round a large
    // integer.
    out["hash"] = StateHash::ToHex(report.Hash);
    // The indent of -1 puts everything on one line. Nicknames may hold invalid UTF-8, on which
    // dump throws by default; with "replace" the bad bytes become replacement characters.
    return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// A seat reads like "[2] Bot local 5, global 12 (+3)", where the bracket is the Last score. Empty
// seats are printed too, with no name.
std::string HeadlessRunner::RoundLine(const Round& round) {
    std::ostringstream line;
    line << "Game " << round.Game << " " << round.Scene << ":";
    for (const SeatScore& s : round.Scores) {
        line << "  [" << s.Seat << "] " << s.Nickname << " local " << s.Local << ", global "
             << s.Global << " (+" << s.Last << ")";
    }
    return line.str();
}

// Keeps the order of report.Final, which ReadFinal has already sorted; an empty list gives only
// the heading.
std::string HeadlessRunner::FinalLine(const Report& report) {
    std::ostringstream line;
    line << "Final standings:";
    for (const Place& p : report.Final) {
        line << "  " << p.Rank << ". " << p.Nickname << " (seat " << p.Seat << ") " << p.Global;
    }
    return line.str();
}
