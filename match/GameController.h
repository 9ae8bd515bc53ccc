#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Vector3.h"
#include "platform/net/client/NetworkCallbacks.h"

class NetworkIdentity;
class Scene;
class Transform;
struct RpcInfo;

// The rule that ends a round and decides how it is scored.
enum class GameMode : int32_t {
    TimeLimit = 1,
    LastStanding = 2,
    Race = 3,
    TimeLimitSurvival = 4,
    ScoreSurvival = 5,
    CustomScore = 6,
};

// How the seats are split into teams for a round.
enum class TeamMode : int32_t {
    FreeForAll = 0,
    Teams = 1,
    OneAgainstAll = 2,
};

// Raised on the master client when play starts.
using GameStartedDelegate = std::function<void()>;

// The round controller of a mini-game scene (one per scene, on an object with a network
// identity). On every client it prepares the round, waits for every human's confirmation,
// counts down, starts the scene's moving parts, ends the round by its game mode and shows the
// results; the master client takes every decision (readiness, eliminations, stop, scoring) and
// the others follow its remote calls, which they accept only from the master. A member that
// took its seat back without the round's state (its app started again) missed those calls: it
// asks the master where the round is and joins it there.
class GameController : public Component, public NetworkCallbacks {
public:
    // Where a round is, as the master tells a member that took its seat back without it.
    enum class Phase : int32_t {
        Preparing = 0,     // the hint panel: nothing decided yet
        CountingDown = 1,  // seconds: until play starts
        Playing = 2,       // seconds: the round clock's time left
        Stopped = 3,       // the end banner, scores being counted
        Scored = 4,        // the results panel and its leaderboard
    };

    // Seconds between the start of the countdown and the start of play.
    static constexpr float CountDownTime = 2.85f;
    // The round clock of the timed game modes, in seconds.
    static constexpr float RoundTime = 20.0f;

    void Fields(FieldVisitor& fields) override;
    void Bind(Operations& ops) override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisconnected(DisconnectCause cause) override;
    void OnPlayerLeftRoom(NetworkPlayer& player) override;

    // The local player confirms the hint panel: counted at once on the master, else sent to it.
    void ReadyClicked();
    // Shows the countdown, removes the hint panel and starts play CountDownTime later (once).
    void StartCountDown();
    // On the master client: a hero of that seat was disabled (eliminated or finished a race).
    // Each seat counts once per round; a repeated report is ignored.
    void CharacterDisabled(int playerID);
    // Leaves the room and loads "MainMenuScene".
    void Leave();
    // On the master client: resets the round's values and loads the next drawn mini-game for
    // the room, or "ResultScene" after the last one.
    void NextGameMaster();

    // Subscribes to the start of play (master client); returns the id for unsubscribing.
    int SubscribeOnGameStarted(GameStartedDelegate listener);
    // Removes a subscription; unknown ids are ignored.
    void UnsubscribeOnGameStarted(int id);

    // The room's "current-game-number"; 0 outside a room or when it is missing.
    static int CurrentGameNumber();
    // Sets "player-ready" false on every member of the room.
    static void ResetPlayersReadyStatuses();
    // Readiness, then local scores, last global scores and teams of all seats to 0.
    static void ResetAllPlayersValuesPerRound();
    // Readiness, then every score and team key of all seats to 0.
    static void ResetAllPlayersValuesPerWholeGame();

    GameMode GetGameMode() const { return _gameMode; }
    TeamMode GetTeamMode() const { return _teamMode; }
    // True from the start of play to the stop of the round.
    bool IsGameActive() const { return _isGameActive; }
    // Whether a hazard may still put a hero out: the round plays and, as far as this client
    // counts (the master), is not decided yet. Once the third hero is out, the heroes a blast
    // or a contact of the same step meets are left in play, so the decided survivor stays.
    bool TakesEliminations() const { return _isGameActive && !ShouldFinishGame(); }
    // TakesEliminations of the round in `scene`; true in a scene without a round controller.
    static bool TakesEliminationsIn(const Scene& scene);
    // The round clock's seconds left.
    float TimeLeft() const { return _timeLeft; }
    // Heroes disabled in this round (master client).
    int CharactersDisabledCount() const { return _charactersDisabledCount; }
    // The seats disabled in this round, in the order counted (master client).
    const std::vector<int>& DisabledSeats() const { return _disabledSeats; }
    // Players whose confirmation was counted (master client).
    int ReadyPlayersCount() const { return _readyPlayersCount; }

protected:
    // Master client: team assignment and hero spawning.
    virtual void PrepareMaster();
    // Every client: nothing in the base.
    virtual void PrepareAll();
    // Master client, every frame of play: the N-key shortcut to the next mini-game.
    virtual void UpdateLogicMaster();
    // Every client, every frame of play: nothing in the base.
    virtual void UpdateLogicAll();
    // Master client, every physics step of play (Time::FixedDeltaTime apart): nothing in the
    // base. Spawn timers run here, so that a round's spawns fall at the same simulated times
    // and in the same order among the other step-driven parts (bots, bodies) at any frame rate.
    virtual void FixedUpdateLogicMaster();

    // Master client: tells the sender (which took its seat back without the round's state)
    // where the round is.
    void SendRoundState(const RpcInfo& info);
    // A member that took its seat back without the round's state: joins the round where the
    // master says it is, its own hero where the master last saw it.
    void RoundState(int phase, float seconds, Vector3 ownHeroAt);
    // Counts one confirmation of the sender (once per sending player) on the master client.
    void PlayerReady(const RpcInfo& info);
    // Master client: stops the round once, tells the others and schedules the scoring.
    void StopGameMaster();
    // Stops the round here (banner shown) if it is still active.
    void StopGameClient();
    // Whether the round's game mode says the round is over.
    bool ShouldFinishGame() const;
    // The controller's network identity, or nullptr (logged).
    NetworkIdentity* Identity() const;
    // The N-key shortcut of UpdateLogicMaster, for derived controllers that replace it.
    void NextGameShortcut();

    GameMode _gameMode = GameMode::TimeLimit;
    TeamMode _teamMode = TeamMode::FreeForAll;
    int _charactersDisabledCount = 0;
    Transform* _tr = nullptr;

private:
    void StartGame();
    // Starts the countdown (once), play following `delay` seconds later.
    void CountDownFor(float delay);
    // The round's phase on the master client, with its seconds (see Phase).
    std::pair<Phase, float> CurrentPhase() const;
    void CalculateScores();
    void DelayedShowResults();
    void RaiseOnGameStarted();
    void ReturnToMainMenu();
    // A player left: the match is over for this client (main menu, told why, still in the room).
    void EndMatchForLeave();
    // Whether the room holds fewer members than the roster has human seats: a player left
    // while the room moved between scenes, where no controller of this client saw it.
    static bool HumanLeftTheMatch();

    bool _isGameActive = false;
    bool _countDownStarted = false;
    double _countDownStartedAt = 0.0;  // Time::Now
    bool _gameStarted = false;
    bool _resultsShown = false;
    bool _sceneRequested = false;
    float _timeLeft = RoundTime;
    int _readyPlayersCount = 0;
    std::set<int> _readyActors;
    std::vector<int> _disabledSeats;
    std::vector<std::pair<int, GameStartedDelegate>> _onGameStarted;
    int _nextSubscription = 1;
};
