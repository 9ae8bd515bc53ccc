#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/fourfold/FrontEndPilot.h"

// A whole match without a window, its human seat played by the autopilot: by default against
// three bots over the in-process room service, from the bot room through the loading scene,
// the drawn mini-games and "ResultScene". With a front-end way the autopilot plays the main
// menu too (login, then bots, create, join by code or random, and the room screen), and with a
// server it plays over ENet against a fourfold-server, frames paced in real time. Bounded in
// simulated time per scene, so it never hangs; a lost connection ends the run, saying why.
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
        // Gets the line "room NNNN" as soon as a room made for friends exists.
        std::ostream* Notices = nullptr;
    };

    // One seat's scores at the end of a round.
    struct SeatScore {
        int Seat = 0;
        std::string Nickname;
        int Local = 0;
        int Global = 0;
        int Last = 0;
    };
    struct Round {
        int Game = 0;
        std::string Scene;
        std::vector<SeatScore> Scores;
    };
    struct Place {
        int Rank = 0;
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

    explicit HeadlessRunner(Options options) : _options(std::move(options)) {}

    // Plays the match; writes one line per round and the final standings to `progress` when
    // given.
    Report Run(std::ostream* progress);

    // The report as one JSON object: seed, rounds, final, end, hash (16 hexadecimal digits).
    static std::string ToJson(const Report& report);
    // One line of a round: game number, scene and each seat's scores.
    static std::string RoundLine(const Round& round);
    // The final standings in one line.
    static std::string FinalLine(const Report& report);
    // Splits "host:port"; nullopt for a missing host or a port outside 1..65535.
    static std::optional<std::pair<std::string, uint16_t>> ParseServer(const std::string& text);

private:
    Options _options;
};
