/*
 * Drives one round from team setup to the change of scene. Start assigns teams and spawns heroes
 * on the master, confirmations gathered by PlayerReady lead to CountDownFor, and its delayed
 * StartGame sets `_isGameActive`, which lets Update run until ShouldFinishGame ends the round. On
 * the master the stop then chains two more delayed calls, CalculateScores and DelayedShowResults.
 * The flags `_countDownStarted`, `_gameStarted`, `_isGameActive` and `_resultsShown` record how
 * far the round has come; they keep steps from running twice and let CurrentPhase describe the
 * round to a returning member.
 */
#include "match/GameController.h"

#include <algorithm>

#include "lobby/GameConnectionMenuController.h"
#include "lobby/MainMenuPanelsController.h"
#include "lobby/SessionController.h"
#include "match/Constants.h"
#include "match/GameScenesController.h"
#include "match/GameServerSystem.h"
#include "match/InterfaceController.h"
#include "match/OnlinePlayerIdentificator.h"
#include "match/PlayersComparer.h"
#include "match/RoundParts.h"
#include "match/SeatKeys.h"
#include "platform/engine/App.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/engine/Operations.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/net/client/Network.h"
#include "platform/net/client/NetworkClient.h"
#include "platform/net/client/NetworkIdentity.h"

namespace {

constexpr float ScoreDelay = 0.5f;
constexpr int DisabledHeroesToFinish = 3;
constexpr const char* MainMenuScene = "MainMenuScene";
constexpr const char* ResultScene = "ResultScene";

bool IsTimed(GameMode mode) {
    return mode == GameMode::TimeLimit || mode == GameMode::TimeLimitSurvival;
}

bool IsTeamMode(TeamMode mode) {
    // OneAgainstAll counts as a team mode, so it shares the team branches of CalculateScores.
    return mode == TeamMode::Teams || mode == TeamMode::OneAgainstAll;
}

int RoomIntegerOrZero(const char* key) {
    NetworkRoom* room = Network::CurrentRoom();
    // A missing room, a missing key and a value with no integer form all end up as 0, so callers
    // cannot tell them from a stored 0.
    const Value* value = room != nullptr ? room->CustomProperties().Find(key) : nullptr;
    std::optional<int64_t> number = value != nullptr ? value->AsInteger() : std::nullopt;
    return static_cast<int>(number.value_or(0));
}

// One room property change that sets every key of `builders` for every seat to 0.
void ZeroSeatKeys(std::initializer_list<const std::string& (*)(int)> builders) {
    Hashtable changes;
    for (auto builder : builders) {
        for (int seat = 1; seat <= Constants::MaxPlayersCount; ++seat) {
            changes.Set(builder(seat), Value(int32_t{0}));
        }
    }
    if (NetworkRoom* room = Network::CurrentRoom()) {
        room->SetCustomProperties(changes);
    } else {
        Log::Error("GameController: cannot reset the room's scores outside a room; join first");
    }
}

// Adds round points to a seat: local, global, and the global part as its last global score.
void AwardSeat(int playerID, int local, int global) {
    GameServerSystem::AddLocalScore(playerID, local);
    GameServerSystem::AddGlobalScore(playerID, global);
    GameServerSystem::SetLastGlobalScore(playerID, global);
}

}  // namespace

void GameController::Fields(FieldVisitor& fields) {
    fields("_gameMode", _gameMode);
    fields("_teamMode", _teamMode);
}

// The strings are the names that Invoke and RPC use in this class, so a name has to change in both
// places. The calls that move a client's round forward are taken from the master only; PlayerReady
// and SendRoundState are open to anyone and check the sender themselves.
void GameController::Bind(Operations& ops) {
    ops.Call("StartGame", &GameController::StartGame);
    ops.Call("CalculateScores", &GameController::CalculateScores);
    ops.Call("DelayedShowResults", &GameController::DelayedShowResults);
    ops.Call("ReadyClicked", &GameController::ReadyClicked);
    ops.Call("Leave", &GameController::Leave);
    ops.Rpc("PlayerReady", &GameController::PlayerReady, From::Anyone);
    ops.Rpc("StartCountDown", &GameController::StartCountDown, From::Master);
    ops.Rpc("StopGameClient", &GameController::StopGameClient, From::Master);
    ops.Rpc("SendRoundState", &GameController::SendRoundState, From::Anyone);
    ops.Rpc("RoundState", &GameController::RoundState, From::Master);
}

void GameController::Start() {
    _tr = &GetTransform();
    if (HumanLeftTheMatch()) {
        // A player left while the room moved between scenes: this client saw it in the last
        // scene, or its controller there had already handed the room on.
        Log::Info(
            "GameController: a player left the match before this game; back to the main menu");
        EndMatchForLeave();
        return;
    }
    // Both calls are made on every client; PrepareMaster returns at once where this client is not
    // the master.
    PrepareMaster();
    PrepareAll();
    if (!Network::IsMasterClient() && SeatKeys::TakeMissedRound(GetApp())) {
        // The steps of this round so far went to this seat's earlier process.
        if (NetworkIdentity* identity = Identity()) {
            identity->RPC("SendRoundState", RpcTarget::MasterClient);
        }
    }
}

void GameController::SendRoundState(const RpcInfo& info) {
    NetworkRoom* room = Network::CurrentRoom();
    NetworkPlayer* sender = room != nullptr ? room->GetPlayer(info.SenderActor) : nullptr;
    NetworkIdentity* identity = Identity();
    if (!Network::IsMasterClient() || sender == nullptr || identity == nullptr) {
        return;  // only the master knows the round; a non-member gets nothing
    }
    // The heroes' seats first: the sender's copies of the heroes made before it came back
    // know none.
    const int senderSeat = GameServerSystem::GetID(*sender);
    // Stays zero when the sender has no seat or the scene has no hero for it.
    Vector3 senderHeroAt = Vector3::Zero();
    for (OnlinePlayerIdentificator* hero :
         GetScene().FindObjectsOfType<OnlinePlayerIdentificator>()) {
        if (auto* heroIdentity = hero->GetComponent<NetworkIdentity>();
            heroIdentity && hero->ID() > 0) {
            heroIdentity->RPC("ChangeID", *sender, int32_t{hero->ID()});
        }
        if (senderSeat > 0 && hero->ID() == senderSeat) {
            senderHeroAt = hero->GetTransform().Position();
        }
    }
    const auto [phase, seconds] = CurrentPhase();
    identity->RPC("RoundState", *sender, static_cast<int32_t>(phase), seconds, senderHeroAt);
}

// Tests the flags in the order the round sets them. `_isGameActive` alone would not do: it is
// false both before play and after the stop, and `_gameStarted` tells the two apart.
std::pair<GameController::Phase, float> GameController::CurrentPhase() const {
    if (!_countDownStarted) {
        return {Phase::Preparing, 0.0f};
    }
    if (!_gameStarted) {
        // One second into the 2.85 this gives 1.85. The lower bound of 0 covers the moment when
        // the time has run out but the delayed StartGame has not run yet.
        const double left = CountDownTime - (Time::Now() - _countDownStartedAt);
        return {Phase::CountingDown, static_cast<float>(std::max(0.0, left))};
    }
    if (_isGameActive) {
        return {Phase::Playing, _timeLeft};
    }
    return {_resultsShown ? Phase::Scored : Phase::Stopped, 0.0f};
}

void GameController::RoundState(int phase, float seconds, Vector3 ownHeroAt) {
    if (Network::IsMasterClient() || _countDownStarted) {
        return;  // the round's own steps have reached this client
    }
    if (auto* spawner = GetScene().FindObjectOfType<RoundHeroSpawner>()) {
        spawner->AdoptHeroes(ownHeroAt);
    }
    auto* ui = GetScene().FindObjectOfType<InterfaceController>();
    switch (static_cast<Phase>(phase)) {
        // Nothing to catch up on: `_countDownStarted` stays false, so the master's later
        // StartCountDown works here as on any other client.
        case Phase::Preparing:
            return;
        case Phase::CountingDown:
            CountDownFor(seconds);
            return;
        case Phase::Playing:
            // This path skips CountDownFor, so it sets the flag itself; otherwise a late
            // StartCountDown would queue a second StartGame.
            _countDownStarted = true;
            // Has to come before StartGame, which hands `_timeLeft` to the interface in the timed
            // modes.
            _timeLeft = seconds;
            if (ui != nullptr) {
                ui->RemoveHintPanel();
            }
            StartGame();
            return;
        case Phase::Stopped:
        case Phase::Scored:
            // `_isGameActive` stays false, so Update does nothing and a late StartCountDown or
            // StopGameClient has no effect on this client.
            _countDownStarted = true;
            _gameStarted = true;
            if (ui != nullptr) {
                ui->RemoveHintPanel();
                ui->ShowEnd();
                if (static_cast<Phase>(phase) == Phase::Scored) {
                    ui->ShowResults();
                }
            }
            return;
    }
    // Each known phase returns inside the switch, so only a number outside the enum gets here.
    Log::Error("GameController: \"RoundState\" with unknown phase {}; ignored", phase);
}

bool GameController::HumanLeftTheMatch() {
    NetworkRoom* room = Network::CurrentRoom();
    OnlinePlayerList* players = GameServerSystem::GetPlayersList();
    if (room == nullptr || players == nullptr) {
        return false;
    }
    // Bots have roster entries but are not members of the room, so they are left out of the
    // comparison. With two humans and two bots, a room of one member gives 1 < 2, and a human is
    // gone.
    const auto humans = std::count_if(players->begin(), players->end(),
                                      [](const auto& player) { return player->IsBot == 0; });
    return room->PlayerCount() < humans;
}

void GameController::Update() {
    if (!_isGameActive) {
        return;
    }
    if (Network::IsMasterClient()) {
        UpdateLogicMaster();
    }
    UpdateLogicAll();
    // The flag is also false here when the N key has just moved the room on, so the clock and the
    // finish test are skipped then too.
    if (!_isGameActive) {
        return;  // the round's own logic stopped it
    }
    if (IsTimed(_gameMode)) {
        _timeLeft -= Time::DeltaTime();
    }
    // Each client runs its own clock, so in a timed mode it may stop before the master's
    // StopGameClient arrives, which then does nothing. CharacterDisabled counts on the master
    // only, so a round decided by eliminations ends on the other clients through that call.
    if (ShouldFinishGame()) {
        if (Network::IsMasterClient()) {
            StopGameMaster();
        } else {
            StopGameClient();
        }
    }
}

void GameController::OnDisconnected(DisconnectCause cause) {
    Log::Info("GameController: disconnected ({}); back to the main menu", ToString(cause));
    ReturnToMainMenu();
}

void GameController::OnPlayerLeftRoom(NetworkPlayer& player) {
    Log::Info("GameController: player {} left the match; back to the main menu",
              player.ActorNumber());
    EndMatchForLeave();
}

void GameController::EndMatchForLeave() {
    MainMenuPanelsController::SetIsPlayerLeftGame(true);
    ReturnToMainMenu();
}

void GameController::PrepareMaster() {
    if (!Network::IsMasterClient()) {
        return;
    }
    // Pairs of seat and team for the spawner, matching what the team modes also store through
    // SetTeam.
    SeatTeams teams;
    int weaponSeat = 0;
    OnlinePlayerList* players = GameServerSystem::GetPlayersList();
    // Both team branches dereference `players`, so a missing roster must be caught before them.
    // The spawner is still called, with an empty list.
    if (IsTeamMode(_teamMode) && players == nullptr) {
        Log::Error(
            "GameController::PrepareMaster: no roster in the room; teams need "
            "\"players-list\", written at match start");
    } else if (_teamMode == TeamMode::OneAgainstAll) {
        for (const auto& player : *players) {
            if (player->GetGlobalScore() >= 0) {
                weaponSeat = player->ID;
            }
        }
        if (weaponSeat != 0) {
            GameServerSystem::SetTeam(weaponSeat, 2);
            teams.emplace_back(weaponSeat, 2);
        }
        for (const auto& player : *players) {
            if (player->ID != weaponSeat) {
                GameServerSystem::SetTeam(player->ID, 1);
                teams.emplace_back(player->ID, 1);
            }
        }
    } else if (_teamMode == TeamMode::Teams) {
        for (size_t i = 0; i < players->size(); ++i) {
            // Teams alternate by roster position, not by seat number: four entries get 1, 2, 1, 2,
            // and an odd count gives team 1 one more.
            int team = i % 2 == 0 ? 1 : 2;
            GameServerSystem::SetTeam((*players)[i]->ID, team);
            teams.emplace_back((*players)[i]->ID, team);
        }
    } else {
        // Without teams the roster is not needed: every possible seat is listed with team 0, and
        // `weaponSeat` stays 0.
        for (int seat = 1; seat <= Constants::MaxPlayersCount; ++seat) {
            teams.emplace_back(seat, 0);
        }
    }
    if (auto* spawner = GetScene().FindObjectOfType<RoundHeroSpawner>()) {
        spawner->SpawnAllHeroesMaster(teams, weaponSeat);
    } else {
        Log::Error("GameController: the scene has no hero spawner; add a PlayersSpawner");
    }
}

void GameController::PrepareAll() {}

void GameController::UpdateLogicMaster() {
    NextGameShortcut();
}

void GameController::UpdateLogicAll() {}

void GameController::FixedUpdate() {
    if (_isGameActive && Network::IsMasterClient()) {
        FixedUpdateLogicMaster();
    }
}

void GameController::FixedUpdateLogicMaster() {}

void GameController::NextGameShortcut() {
    if (Input::GetKeyDown(KeyCode::N)) {
        NextGameMaster();
    }
}

void GameController::ReadyClicked() {
    if (Network::IsMasterClient()) {
        // The master passes its own actor number, so its confirmation goes through the same checks
        // as one sent by another player.
        PlayerReady(RpcInfo{Network::Client()->LocalActor()});
    } else if (NetworkIdentity* identity = Identity()) {
        identity->RPC("PlayerReady", RpcTarget::MasterClient);
    }
}

void GameController::PlayerReady(const RpcInfo& info) {
    NetworkRoom* room = Network::CurrentRoom();
    if (room == nullptr || !Network::IsMasterClient()) {
        Log::Error(
            "GameController: \"PlayerReady\" reached a client that is not the master; "
            "send it to the master client");
        return;
    }
    // The insert comes last, so a sender turned away by the earlier tests is not added to the set.
    // Its `second` is false when the actor was there already.
    if (_countDownStarted || room->GetPlayer(info.SenderActor) == nullptr ||
        !_readyActors.insert(info.SenderActor).second) {
        return;  // late, from a non-member, or this player's confirmation is counted already
    }
    _readyPlayersCount = static_cast<int>(_readyActors.size());
    // Compared with the room's members, so bots are not waited for: in a room of three, the third
    // distinct confirmation starts the countdown.
    if (_readyPlayersCount >= room->PlayerCount()) {
        // The master starts its own countdown directly, because the remote call goes to the others
        // only.
        StartCountDown();
        if (NetworkIdentity* identity = Identity()) {
            identity->RPC("StartCountDown", RpcTarget::Others);
        }
    }
}

void GameController::StartCountDown() {
    CountDownFor(CountDownTime);
}

void GameController::CountDownFor(float delay) {
    if (_countDownStarted) {
        return;
    }
    // Set before the delayed call is queued, so that a repeated StartCountDown or a RoundState
    // cannot queue a second StartGame.
    _countDownStarted = true;
    // A client that joins late gets a start time in the past: with 1.2 of the 2.85 seconds left it
    // lies 1.65 seconds back, so CurrentPhase works out the same 1.2 here.
    _countDownStartedAt = Time::Now() - (CountDownTime - delay);
    if (auto* ui = GetScene().FindObjectOfType<InterfaceController>()) {
        ui->StartCountDown();
    } else {
        Log::Error(
            "GameController: the scene has no InterfaceController; include the round "
            "interface template");
    }
    // Queued even when the interface is missing: play still starts, only without the countdown on
    // screen.
    Invoke("StartGame", delay);
}

void GameController::StartGame() {
    // Both flags are set before the parts below are started, so code they call already sees an
    // active round.
    _isGameActive = true;
    _gameStarted = true;
    Scene& scene = GetScene();
    if (auto* input = scene.FindObjectOfType<RoundInputDriver>()) {
        input->StartGame();
    }
    if (IsTimed(_gameMode)) {
        if (auto* ui = scene.FindObjectOfType<InterfaceController>()) {
            ui->StartGame(_timeLeft);
        }
    }
    if (auto* scroller = scene.FindObjectOfType<RoundScroller>()) {
        scroller->StartMoving();
    }
    // The rest is for the master alone: bots, spawns and the listeners of SubscribeOnGameStarted.
    if (!Network::IsMasterClient()) {
        return;
    }
    for (RoundBot* bot : scene.FindObjectsOfType<RoundBot>()) {
        bot->StartGame();
    }
    if (auto* caller = scene.FindObjectOfType<RoundSpawnCaller>()) {
        caller->StartGame();
    }
    // Raised last, so listeners run after the input, the scroller, the bots and the spawn caller
    // have been started.
    RaiseOnGameStarted();
}

bool GameController::TakesEliminationsIn(const Scene& scene) {
    const auto* round = scene.FindObjectOfType<GameController>();
    return round == nullptr || round->TakesEliminations();
}

bool GameController::ShouldFinishGame() const {
    // The same as three or more disabled: 2 + 1 > 3 is false, 3 + 1 > 3 is true. The limit does
    // not depend on the number of players.
    bool enoughDisabled = _charactersDisabledCount + 1 > DisabledHeroesToFinish;
    switch (_gameMode) {
        case GameMode::TimeLimit:
            return _timeLeft <= 0.0f;
        case GameMode::LastStanding:
        case GameMode::Race:
        case GameMode::ScoreSurvival:
            return enoughDisabled;
        case GameMode::TimeLimitSurvival:
            return _timeLeft <= 0.0f || enoughDisabled;
        case GameMode::CustomScore:
            // Neither the clock nor eliminations end this mode; a derived controller can call
            // StopGameMaster instead.
            return false;
    }
    return false;
}

void GameController::StopGameMaster() {
    if (!_isGameActive) {
        return;
    }
    // From here on CharacterDisabled turns reports away, so the count that CalculateScores reads
    // after the delay stays as it was at the stop.
    _isGameActive = false;
    Scene& scene = GetScene();
    if (auto* caller = scene.FindObjectOfType<RoundSpawnCaller>()) {
        caller->StopGame();
    }
    if (auto* ui = scene.FindObjectOfType<InterfaceController>()) {
        ui->ShowEnd();
    }
    if (NetworkIdentity* identity = Identity()) {
        identity->RPC("StopGameClient", RpcTarget::Others);
    }
    // ReturnToMainMenu and NextGameMaster cancel this call if the scene is changed first.
    Invoke("CalculateScores", ScoreDelay);
}

void GameController::StopGameClient() {
    if (!_isGameActive) {
        return;
    }
    _isGameActive = false;
    if (auto* ui = GetScene().FindObjectOfType<InterfaceController>()) {
        ui->ShowEnd();
    }
}

void GameController::CharacterDisabled(int playerID) {
    if (!Network::IsMasterClient() || !_isGameActive || ShouldFinishGame()) {
        return;  // counted on the master client, during play, until the round is decided
    }
    if (std::find(_disabledSeats.begin(), _disabledSeats.end(), playerID) != _disabledSeats.end()) {
        return;  // this seat is counted already
    }
    _disabledSeats.push_back(playerID);
    // `n` is the seat's place in the order of reports, starting at 1.
    int n = ++_charactersDisabledCount;
    int points = 0;
    if (_gameMode == GameMode::LastStanding) {
        // Lasting longer pays more: the first three seats out get 1, 2 and 3 local points and 0, 1
        // and 2 global ones. CalculateScores pays the survivor.
        points = n;
    } else if (_gameMode == GameMode::Race) {
        // Finishing earlier pays more: the first three seats get 4, 3 and 2 local points and 3, 2
        // and 1 global ones.
        points = 5 - n;
    } else {
        // Other modes pay nothing here, but they still need the count above, since
        // ShouldFinishGame may read it.
        return;
    }
    AwardSeat(playerID, points, points - 1);
}

void GameController::CalculateScores() {
    OnlinePlayerList* players = GameServerSystem::GetPlayersList();
    if (players == nullptr) {
        Log::Error(
            "GameController::CalculateScores: no roster in the room; the round is not "
            "scored");
    } else if (IsTeamMode(_teamMode) && _gameMode == GameMode::TimeLimitSurvival) {
        // Goes by the number of disabled seats, not by their teams. With four roster entries,
        // three disabled give 5 > 4 and team 2 wins; two give 4 > 4, which is false, and team 1
        // wins.
        int winner = _charactersDisabledCount + 2 > static_cast<int>(players->size()) ? 2 : 1;
        for (const auto& player : *players) {
            if (GameServerSystem::GetTeam(player->ID) == winner) {
                AwardSeat(player->ID, 1, 1);
            }
        }
    } else if (IsTeamMode(_teamMode) && _gameMode == GameMode::TimeLimit) {
        int teamOne = 0;
        int others = 0;
        for (const auto& player : *players) {
            (GameServerSystem::GetTeam(player->ID) == 1 ? teamOne : others) += player->GetScore();
        }
        // A tie gives 0, a team that the base PrepareMaster assigns to no seat in the team modes,
        // so nobody is paid.
        int winner = teamOne > others ? 1 : (others > teamOne ? 2 : 0);
        for (const auto& player : *players) {
            if (GameServerSystem::GetTeam(player->ID) == winner) {
                // AwardSeat is not used because it would also add to the local score, which this
                // branch leaves alone.
                GameServerSystem::AddGlobalScore(player->ID, 1);
                GameServerSystem::SetLastGlobalScore(player->ID, 1);
            }
        }
    } else if (_teamMode == TeamMode::FreeForAll &&
               (_gameMode == GameMode::TimeLimit || _gameMode == GameMode::ScoreSurvival ||
                _gameMode == GameMode::CustomScore)) {
        // Sorts the shared roster itself, so the new order outlasts this method; players the
        // comparer holds equal keep their earlier order.
        std::stable_sort(players->begin(), players->end(), PlayersComparer{});
        int points = 0;
        for (size_t i = 0; i < players->size(); ++i) {
            // Players with equal scores share one value and the next group gets one more, without
            // gaps: four entries of which only the middle two tie are paid 0, 1, 1, 2.
            if (i > 0 && (*players)[i]->GetScore() != (*players)[i - 1]->GetScore()) {
                ++points;
            }
            GameServerSystem::AddGlobalScore((*players)[i]->ID, points);
            GameServerSystem::SetLastGlobalScore((*players)[i]->ID, points);
        }
    } else if (_teamMode == TeamMode::FreeForAll &&
               (_gameMode == GameMode::LastStanding || _gameMode == GameMode::Race)) {
        for (int seat = 1; seat <= Constants::MaxPlayersCount; ++seat) {
            // CharacterDisabled pays at least 1 local point in these modes, so a 0 marks a seat it
            // has not counted. This relies on local scores being reset between rounds.
            if (GameServerSystem::GetPlayerLocalScore(seat) != 0) {
                continue;
            }
            int entries = static_cast<int>(players->size());
            if (_gameMode == GameMode::LastStanding) {
                // With four entries the survivor gets 4 local and 3 global points, one more of
                // each than the third seat out.
                AwardSeat(seat, entries, entries - 1);
            } else {
                // The seat that did not finish gets less than the third finisher, who has 2 local
                // points and 1 global one.
                AwardSeat(seat, 1, 0);
            }
            // Only the lowest unpaid seat is awarded; with four seats, three counted ones leave
            // just this one.
            break;
        }
    }
    // Queued in every case, so the results also follow when the roster is missing or no branch
    // above applies.
    Invoke("DelayedShowResults", ScoreDelay);
}

void GameController::DelayedShowResults() {
    auto* ui = GetScene().FindObjectOfType<InterfaceController>();
    // ShowResults is sent through the interface's own network identity, not through the
    // controller's.
    auto* identity = ui != nullptr ? ui->GetComponent<NetworkIdentity>() : nullptr;
    if (identity == nullptr) {
        Log::Error(
            "GameController: the round interface has no NetworkIdentity; the results "
            "cannot be shown to the room");
        return;
    }
    // Makes CurrentPhase answer Scored instead of Stopped. It is set only once the identity is
    // found, so a failure above leaves the phase at Stopped.
    _resultsShown = true;
    identity->RPC("ShowResults", RpcTarget::All);
}

void GameController::Leave() {
    // Set before leaving the room, so that if a disconnect is reported on the way,
    // ReturnToMainMenu finds the flag and does not load the menu a second time.
    _sceneRequested = true;
    GameConnectionMenuController::LeaveRoom();
    GetApp().LoadScene(MainMenuScene);
}

void GameController::ReturnToMainMenu() {
    // Several events can lead here in a row, such as a player leaving and then a disconnect; the
    // first one loads the scene and the rest are ignored.
    if (_sceneRequested) {
        return;
    }
    _sceneRequested = true;
    _isGameActive = false;
    // Drops a pending StartGame, CalculateScores or DelayedShowResults, which would otherwise
    // still run if their time came before the scene is gone.
    CancelInvoke();
    GetApp().LoadScene(MainMenuScene);
}

void GameController::NextGameMaster() {
    NetworkRoom* room = Network::CurrentRoom();
    if (room == nullptr || !Network::IsMasterClient()) {
        Log::Error("GameController::NextGameMaster: only the master client moves the room on");
        return;
    }
    if (_sceneRequested) {
        return;  // the next scene is asked for already
    }
    _sceneRequested = true;
    _isGameActive = false;
    CancelInvoke();
    // Must happen before the next scene starts, where PrepareMaster assigns new teams and scoring
    // expects local scores that began at 0.
    ResetAllPlayersValuesPerRound();
    // Read once, before the property is changed: the new number and the test below both use this
    // value, whenever the room's own copy is updated.
    int current = CurrentGameNumber();
    int maximum = RoomIntegerOrZero(Constants::MaxGameNumberProp);
    room->SetCustomProperties(
        Hashtable{{Constants::CurrentGameNumberProp, Value(int32_t{current + 1})}});
    std::string next = ResultScene;
    // With a maximum of 5, leaving game 4 gives 5 >= 5 and another game is drawn; leaving game 5
    // gives 5 >= 6, which is false, and the results follow.
    if (maximum >= current + 1) {
        next = GameScenesController::GetNextGameNameAndRemoveFromList(room->PlayerCount());
        // An empty name leads to the result scene as well, even before the maximum is reached.
        if (next.empty()) {
            next = ResultScene;
        }
    }
    if (next != ResultScene) {
        // The leaderboards left the roster in the standings' order on every client; the next
        // game's spawns and lists go by it, also on a client that rebuilds the roster from the
        // room. The result scene orders its own view.
        GameServerSystem::PublishRosterOrder();
    }
    Network::LoadLevel(next);
}

int GameController::SubscribeOnGameStarted(GameStartedDelegate listener) {
    // Ids count up from 1 and are not reused, so an outdated id cannot remove a later
    // subscription.
    int id = _nextSubscription++;
    _onGameStarted.emplace_back(id, std::move(listener));
    return id;
}

void GameController::UnsubscribeOnGameStarted(int id) {
    std::erase_if(_onGameStarted, [id](const auto& entry) { return entry.first == id; });
}

void GameController::RaiseOnGameStarted() {
    // Loops over a copy, so a listener may subscribe or unsubscribe while it runs without
    // invalidating the loop. One that is removed meanwhile is still called this time.
    auto listeners = _onGameStarted;
    for (const auto& [id, listener] : listeners) {
        // Calling an empty std::function would throw.
        if (listener) {
            listener();
        }
    }
}

int GameController::CurrentGameNumber() {
    return RoomIntegerOrZero(Constants::CurrentGameNumberProp);
}

void GameController::ResetPlayersReadyStatuses() {
    SessionController::ResetParamToAllPlayers(Constants::PlayerReady);
}

void GameController::ResetAllPlayersValuesPerRound() {
    ResetPlayersReadyStatuses();
    // The global score keys are left out, so the totals carry over from round to round.
    ZeroSeatKeys({&Constants::GetPlayerLocalScoreKey, &Constants::GetPlayerLastGlobalScoreKey,
                  &Constants::GetPlayerTeamKey});
}

void GameController::ResetAllPlayersValuesPerWholeGame() {
    ResetPlayersReadyStatuses();
    ZeroSeatKeys({&Constants::GetPlayerLocalScoreKey, &Constants::GetPlayerGlobalScoreKey,
                  &Constants::GetPlayerLastGlobalScoreKey, &Constants::GetPlayerTeamKey});
}

NetworkIdentity* GameController::Identity() const {
    auto* identity = GetComponent<NetworkIdentity>();
    if (identity == nullptr) {
        Log::Error(
            "GameController on \"{}\": no NetworkIdentity; give the controller's object "
            "one",
            GetGameObject().Name());
    }
    return identity;
}
