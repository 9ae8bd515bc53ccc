#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/fourfold/FrontEndPilot.h"
#include "match/BotLevel.h"
#include "platform/engine/Ref.h"

class App;
class Autopilot;
class GameController;
class GameSimulation;
class NetworkRoom;
class Simulation;

// A whole match: one human seat (played by the autopilot, or by whatever input the caller
// gives the app) and by default three bots over the in-process room service, from the bot room
// through the loading scene, the drawn mini-games and "ResultScene". With a front-end way the
// autopilot plays the main menu too (login, then bots, create, join by code or random, and the
// room screen), and with a server it plays over ENet against a fourfold-server, frames paced in
// real time. Bounded in simulated time per round, so it never hangs; a lost connection ends the
// run, saying why. Run() plays it through; the game window calls Start() and then Advance()
// once per simulation step (the main menu's frames too).
class HeadlessRunner {
public:
    struct Options {
        uint64_t Seed = 1;
        // Games of the match as the room owner's games chooser sets them; 0: the default.
        int Games = 0;
        // Scenes that replace the draw list; empty: every mini-game.
        std::vector<std::string> Only;
        // The asset folder; empty: the project's.
        std::string AssetRoot;
        float FrameTime = 1.0f / 30.0f;
        // Simulated seconds one round (one load of a scene) may take before the run gives up.
        float SceneSeconds = 240.0f;
        // The way the autopilot takes through the main menu; none: the bot room is opened
        // directly, as the bots button does.
        std::optional<FrontEndPilot::Way> FrontEnd;
        // The room code typed for the join way.
        std::string JoinCode;
        // Humans in the room before the master presses start.
        int WaitPlayers = 2;
        std::string Nickname = "Player";
        // "host:port" of a fourfold-server; empty: the in-process room service.
        std::string Server;
        // Over a server: simulated seconds played per second of the wall clock. Every client
        // of a room must play at the same pace; above 1 a test plays faster than life.
        double Pace = 1.0;
        // Gets the line "room NNNN" as soon as a room made for friends exists.
        std::ostream* Notices = nullptr;
        // Whether the autopilot (and on a front-end way the front-end pilot) plays the human
        // seat; without it the caller drives the app's input, also in the main menu.
        bool UseAutopilot = true;
        // The human's hero skin, as the room screen's skin chooser sets it (0: the default).
        int Skin = 0;
        // Bots in every seat, the human's too: the player's app only hosts and watches.
        bool BotsOnly = false;
        // How well the bots play, as the room's master chooses it; unset: the level the
        // player's preferences remember (normal when they hold none).
        std::optional<BotLevel> Bots;
        // The file that keeps the player's preferences between runs; empty: in memory only.
        std::string PreferencesFile;
    };

    // One seat's scores at the end of a round.
    struct SeatScore {
        int Seat = 0;
        std::string Nickname;
        int Local = 0;
        int Global = 0;
        int Last = 0;
        // 0: no team; 1 or 2 in team games (2: the single side of a one-against-all game).
        int Team = 0;
    };
    struct Round {
        int Game = 0;
        std::string Scene;
        // Simulated seconds of play on the master: from the end of the countdown to the stop.
        double Seconds = 0.0;
        std::vector<SeatScore> Scores;
        // The seats put out of play, in order, those of one frame together (none in races,
        // where heroes leave by finishing).
        std::vector<std::vector<int>> Out;
    };
    struct Place {
        int Rank = 0;  // equal totals share one
        int Seat = 0;
        std::string Nickname;
        int Global = 0;
    };
    struct Report {
        uint64_t Seed = 0;
        std::vector<Round> Rounds;
        std::vector<Place> Final;
        // "ResultScene" when the match ended normally, else why it stopped.
        std::string End;
        // StateHash of the player's app, the room's master: the states of every round in the
        // frame its leaderboard appeared (the mini-game's heroes and bodies still in place),
        // folded in order, then the state in the frame the run stopped (for a finished match
        // the first frame in which "ResultScene" is loaded, after that frame's step). 0 when
        // the run stopped before the match began.
        uint64_t Hash = 0;
        // The room the match was played in.
        std::string Room;
        // Whether the match reached "ResultScene".
        bool Finished() const { return End == "ResultScene"; }
    };

    explicit HeadlessRunner(Options options);
    ~HeadlessRunner();

    // Plays the match; writes one line per round and the final standings to `progress` when
    // given.
    Report Run(std::ostream* progress);

    // Without a front-end way: connects, opens the bot room and starts the match. With one:
    // loads the main menu, which Advance then plays until the match begins. False when that
    // fails (the report's End says why). `progress`, when given, gets the round
    // lines as Advance plays.
    bool Start(std::ostream* progress);
    // Plays one frame; false once the match is over (the report's End says how).
    bool Advance();
    // Plays one frame without watching the match (the window keeps the result scene live).
    void Step();
    // The client app of the human seat (valid from construction).
    App& GetApp() { return *_app; }
    const Report& GetReport() const { return _report; }
    const Options& GetOptions() const { return _options; }

    // The report as one JSON object: seed, rounds, final, end, hash (16 hexadecimal digits).
    static std::string ToJson(const Report& report);
    // One line of a round: game number, scene and each seat's scores.
    static std::string RoundLine(const Round& round);
    // The final standings in one line.
    static std::string FinalLine(const Report& report);

private:
    Simulation& Sim();
    // Runs frames until `condition` holds (true) or `seconds` pass or the connection ends.
    bool RunUntil(const std::function<bool()>& condition, float seconds);
    // Why the connection ended, once it did after having been made ("" while it holds).
    std::string LostConnection();
    // One frame of the main menu before the match (the front-end pilot's way, or the
    // person's): false when the run ends there (the report's End says why).
    bool AdvanceMenu();
    bool StartBotRoom();
    // Writes the match length and the bot level into the room, as the room screen's choosers
    // of its master would (only what differs from the defaults).
    void SetMatchChoices(NetworkRoom& room) const;
    // Ends the run with `end`; the match hash takes in the state of this frame.
    bool Stop(std::string end);

    Options _options;
    // The in-process room service, or one client over ENet to a fourfold-server.
    std::unique_ptr<GameSimulation> _sim;
    std::unique_ptr<Simulation> _remote;
    // Why the run cannot start (a bad --server), found at construction.
    std::string _setupError;
    App* _app = nullptr;
    std::unique_ptr<Autopilot> _pilot;
    std::optional<FrontEndPilot> _front;
    // The match length as the room owner's games chooser writes it (0: the default).
    int _games = 0;
    bool _wasConnected = false;
    std::chrono::steady_clock::time_point _nextFrame;
    std::ostream* _progress = nullptr;
    Report _report;
    std::string _failedScene;
    std::string _scene;
    uint64_t _loads = 0;
    uint64_t _seenLoads = 0;
    double _sceneStart = 0.0;
    // The round's controller, found once per scene load (empty outside a round).
    Ref<GameController> _controller;
    bool _recorded = false;
    // The round's seats out of play so far, grouped by frame, and how many of the controller's
    // are in it.
    std::vector<std::vector<int>> _out;
    size_t _outSeen = 0;
    // When the round's play began and stopped on the master (-1: not yet).
    double _playStart = -1.0;
    double _playEnd = -1.0;
    bool _over = false;
    // In the main menu, before the match began.
    bool _inMenu = false;
};
