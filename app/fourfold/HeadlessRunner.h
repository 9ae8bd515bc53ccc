#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class App;
class Autopilot;
class GameSimulation;

// A whole match against bots: one human seat (played by the autopilot, or by whatever input
// the caller gives the app) and three bots, over the in-process room service, from the bot
// room through the loading scene, the drawn mini-games and "ResultScene". Bounded in simulated
// time per round and per match, so it never hangs; same options, same report. Run() plays it
// through; the game window calls Start() and then Advance() once per simulation step.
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
        // Whether the autopilot plays the human seat; without it the caller drives the app's
        // input.
        bool UseAutopilot = true;
        // The human's hero skin, as the room screen's skin chooser sets it (0: the default).
        int Skin = 0;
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
        // Whether the match reached "ResultScene".
        bool Finished() const { return End == "ResultScene"; }
    };

    explicit HeadlessRunner(Options options);
    ~HeadlessRunner();

    // Plays the match; writes one line per round and the final standings to `progress` when
    // given.
    Report Run(std::ostream* progress);

    // Connects, opens the bot room and starts the match; false when that fails (the report's
    // End says why). `progress`, when given, gets the round lines as Advance plays.
    bool Start(std::ostream* progress);
    // Plays one frame; false once the match is over (the report's End says how).
    bool Advance();
    // Plays one frame without watching the match (the window keeps the result scene live).
    void Step();
    // The client app of the human seat (valid from construction).
    App& GetApp() { return *_app; }
    const Report& GetReport() const { return _report; }
    const Options& GetOptions() const { return _options; }

    // The report as one JSON object: seed, rounds, final, end.
    static std::string ToJson(const Report& report);
    // One line of a round: game number, scene and each seat's scores.
    static std::string RoundLine(const Round& round);
    // The final standings in one line.
    static std::string FinalLine(const Report& report);

private:
    Options _options;
    std::unique_ptr<GameSimulation> _sim;
    App* _app = nullptr;
    std::unique_ptr<Autopilot> _pilot;
    std::ostream* _progress = nullptr;
    Report _report;
    std::string _failedScene;
    std::string _scene;
    uint64_t _loads = 0;
    uint64_t _seenLoads = 0;
    double _sceneStart = 0.0;
    bool _recorded = false;
    bool _over = false;
};
