#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

// A whole match without a window: one human seat played by the autopilot against three bots,
// over the in-process room service, from the bot room through the loading scene, the drawn
// mini-games and "ResultScene". Bounded in simulated time per round and per match, so it never
// hangs; same options, same report.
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
        // Simulated seconds one scene may take before the run gives up.
        float SceneSeconds = 240.0f;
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
        // Simulated seconds of play on the master: from the end of the countdown to the stop.
        double Seconds = 0.0;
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
        // Whether the match reached "ResultScene".
        bool Finished() const { return End == "ResultScene"; }
    };

    explicit HeadlessRunner(Options options) : _options(std::move(options)) {}

    // Plays the match; writes one line per round and the final standings to `progress` when
    // given.
    Report Run(std::ostream* progress);

    // The report as one JSON object: seed, rounds, final, end.
    static std::string ToJson(const Report& report);
    // One line of a round: game number, scene and each seat's scores.
    static std::string RoundLine(const Round& round);
    // The final standings in one line.
    static std::string FinalLine(const Report& report);

private:
    Options _options;
};
