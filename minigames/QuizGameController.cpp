/*
 * Runs one quiz task at a time from question to verdict. The master records an entry for each seat
 * still in, sends the task to the human players and gathers their clicks; the last answer or the
 * end of the timer leads, after a short delay, to CheckAnswers, which scores, eliminates and
 * announces the result. The task number travels with the question and comes back with each answer,
 * tying the two together. Subclasses supply the tasks and decide in AfterCheck what follows.
 */
#include "minigames/QuizGameController.h"

#include <algorithm>

#include "lobby/SoundController.h"
#include "match/GameServerSystem.h"
#include "match/OnlinePlayer.h"
#include "match/OnlinePlayerIdentificator.h"
#include "minigames/InterfaceController_Quiz.h"
#include "platform/engine/App.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/engine/Operations.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/net/client/Network.h"
#include "platform/net/client/NetworkClient.h"
#include "platform/net/client/NetworkIdentity.h"

void QuizGameController::Fields(FieldVisitor& fields) {
    GameController::Fields(fields);
    fields("_thumbsUpPrefab", _thumbsUpPrefab);
    fields("_thumbsDownPrefab", _thumbsDownPrefab);
    fields(_boardField, _board);
}

void QuizGameController::Bind(Operations& ops) {
    GameController::Bind(ops);
    ops.Call("CheckAnswers", &QuizGameController::CheckAnswers);
    ops.Rpc("StartNewTaskAll", &QuizGameController::StartNewTaskAll, From::Master);
    ops.Rpc("AnswerClicked", &QuizGameController::AnswerClicked, From::Nobody);
    ops.Rpc("PlayerAnswer", &QuizGameController::PlayerAnswer, From::Anyone);
    ops.Rpc("AddThumbs", &QuizGameController::AddThumbs, From::Master);
}

void QuizGameController::PrepareMaster() {
    GameController::PrepareMaster();
    if (!Network::IsMasterClient()) {
        return;
    }
    if (OnlinePlayerList* players = GameServerSystem::GetPlayersList()) {
        // This list is the quiz's own: CheckAnswers removes seats from it as they go out, without
        // touching the room's roster.
        _playersLeft.assign(players->begin(), players->end());
    } else {
        Log::Error("{}: no roster in the room; nobody is asked", GetGameObject().Name());
    }
}

std::vector<int> QuizGameController::SeatsLeft() const {
    std::vector<int> seats;
    for (const auto& player : _playersLeft) {
        seats.push_back(player->ID);
    }
    return seats;
}

// Entries in `_playerAnswers` hold 0 while an answer is awaited, -1 for a bot that will be wrong,
// and 1 to 4 for a chosen button.
void QuizGameController::StartNewTaskMaster(QuizTask task) {
    ++_taskNumber;
    _rightAnswer = task.correct_answer;
    _playerAnswers.clear();
    bool humansLeft = false;
    for (const auto& player : _playersLeft) {
        if (player->IsBot != 0) {
            const bool right = Random::Value() < BotRightChance;
            _playerAnswers.emplace_back(player->ID, right ? task.correct_answer : -1);
        } else {
            _playerAnswers.emplace_back(player->ID, 0);
            humansLeft = true;
        }
    }
    // With bots alone no PlayerAnswer arrives to end the task early, so the timer decides how long
    // it lasts.
    if (!humansLeft) {
        task.timer = BotsOnlyTaskTime;
    }
    NetworkIdentity* identity = Identity();
    for (const auto& player : _playersLeft) {
        if (player->IsBot != 0 || identity == nullptr) {
            continue;
        }
        NetworkPlayer* target = GameServerSystem::GetNetworkPlayerByID(player->ID);
        if (target == nullptr) {
            Log::Error("{}: seat {} has no player in the room; it gets no task",
                       GetGameObject().Name(), player->ID);
            continue;
        }
        identity->RPC("StartNewTaskAll", *target, ValueArray(task.data.begin(), task.data.end()),
                      ValueArray(task.answers.begin(), task.answers.end()), task.timer,
                      int32_t{_taskNumber});
    }
    // A master whose own seat is out is sent no task, yet its countdown must still end this one,
    // so it is set here. A task already in place is left as it is, which is why the previous one
    // has to be reset before a new one starts.
    if (!_currentTask) {
        _currentTask = task;
        _taskTimer = task.timer;
    }
}

void QuizGameController::StartNewTaskAll(std::vector<std::string> data,
                                         std::vector<std::string> answers, float timer,
                                         int32_t taskNumber) {
    QuizTask task;
    task.timer = timer;
    task.data = std::move(data);
    for (size_t i = 0; i < task.answers.size() && i < answers.size(); ++i) {
        task.answers[i] = std::move(answers[i]);
    }
    // The right answer is not part of the message; clients other than the master hold 0, which
    // matches no button.
    task.correct_answer = Network::IsMasterClient() ? _rightAnswer : 0;
    _currentTask = task;
    _taskTimer = timer;
    // AnswerClicked sends this number back, and the master drops answers that carry another one.
    _taskNumber = taskNumber;
    if (InterfaceController_Quiz* board = _board.Get()) {
        board->SetTask(task);
    }
}

void QuizGameController::UpdateLogicAll() {
    // Once the timer has run out, or FinishTaskMaster has set it to -1, this test keeps the task
    // from finishing again on later frames.
    if (!_currentTask || _taskTimer <= 0.0f) {
        return;
    }
    _taskTimer -= Time::DeltaTime();
    InterfaceController_Quiz* board = _board.Get();
    if (_taskTimer <= 0.0f) {
        FinishTaskByTimer();
        if (board != nullptr) {
            board->SetTimer(0.0f, 0.0f);
        }
    } else if (board != nullptr && _currentTask->timer > 0.0f) {
        // The slider gets the share of time left: 2 of 5 seconds gives 0.4. The test above also
        // keeps the divisor positive.
        board->SetTimer(_taskTimer, _taskTimer / _currentTask->timer);
    }
}

void QuizGameController::FinishTaskByTimer() {
    if (InterfaceController_Quiz* board = _board.Get()) {
        board->CloseTask();
    }
    // Each client closes its own board when its countdown ends, but only the master's goes on to
    // the check.
    if (Network::IsMasterClient()) {
        FinishTaskMaster();
    }
}

void QuizGameController::FinishTaskMaster() {
    _taskTimer = -1.0f;
    if (InterfaceController_Quiz* board = _board.Get()) {
        board->CloseTask();
    }
    // This method can run twice for one task, as an answer arriving during the delay may complete
    // the set after the timer has ended it. Cancelling first leaves a single pending check and
    // restarts the delay.
    CancelInvoke("CheckAnswers");
    Invoke("CheckAnswers", CheckDelay);
}

void QuizGameController::AnswerClicked(int32_t variant) {
    NetworkPlayer* local = Network::LocalPlayer();
    NetworkIdentity* identity = Identity();
    if (local != nullptr && identity != nullptr) {
        identity->RPC("PlayerAnswer", RpcTarget::MasterClient,
                      int32_t{GameServerSystem::GetID(*local)}, variant, int32_t{_taskNumber});
    }
    // The board closes at once, before the master has accepted the answer, so a player gets one
    // click per task.
    if (InterfaceController_Quiz* board = _board.Get()) {
        board->CloseTask();
    }
}

void QuizGameController::PlayerAnswer(int32_t playerID, int32_t answerID, int32_t taskNumber,
                                      const RpcInfo& info) {
    NetworkRoom* room = Network::CurrentRoom();
    // The seat is looked up from the actor that sent the message and compared with the claimed
    // one, so `playerID` alone cannot answer for another player.
    NetworkPlayer* sender = room != nullptr ? room->GetPlayer(info.SenderActor) : nullptr;
    if (!Network::IsMasterClient() || sender == nullptr ||
        GameServerSystem::GetID(*sender) != playerID) {
        Log::Error(
            "{}: \"PlayerAnswer\" for seat {} from actor {} refused; a client answers "
            "for its own seat, to the master",
            GetGameObject().Name(), playerID, info.SenderActor);
        return;
    }
    // An answer to task 3 that arrives while task 4 runs is dropped here. One that arrives after
    // the timer but before the check still counts.
    if (taskNumber != _taskNumber || _checkedTask == _taskNumber || answerID < 1 || answerID > 4) {
        return;  // for another task, after the check, or no button
    }
    auto entry = std::find_if(_playerAnswers.begin(), _playerAnswers.end(),
                              [playerID](const auto& e) { return e.first == playerID; });
    // The first answer stands. Bots got a nonzero entry when the task began, so they cannot be
    // answered for either.
    if (entry == _playerAnswers.end() || entry->second != 0) {
        return;  // not asked, or answered already
    }
    entry->second = answerID;
    // Only humans can still be at 0, so this waits for them alone.
    const bool allAnswered = std::none_of(_playerAnswers.begin(), _playerAnswers.end(),
                                          [](const auto& e) { return e.second == 0; });
    if (allAnswered) {
        FinishTaskMaster();
    }
}

void QuizGameController::CheckAnswers() {
    if (!_currentTask || _checkedTask == _taskNumber) {
        return;
    }
    // Set before any verdict, so that PlayerAnswer refuses further answers and a repeated call
    // returns early.
    _checkedTask = _taskNumber;
    std::vector<int32_t> right;
    std::vector<int32_t> wrong;
    for (const auto& [seat, answer] : _playerAnswers) {
        // A seat still at 0 fails this comparison just like a wrong button, so not answering also
        // eliminates.
        if (answer == _rightAnswer) {
            GameServerSystem::AddLocalScore(seat, 1);
            right.push_back(seat);
            continue;
        }
        GameObject* hero = HeroOf(seat);
        auto* heroIdentity = hero != nullptr ? hero->GetComponent<NetworkIdentity>() : nullptr;
        if (heroIdentity != nullptr) {
            heroIdentity->RPC("DestroyCharacter", RpcTarget::All);
        } else {
            Log::Error("{}: seat {} has no hero to eliminate", GetGameObject().Name(), seat);
        }
        // Runs even when no hero was found, so the seat is not asked again. The loop walks
        // `_playerAnswers`, so erasing from this list does not disturb it.
        std::erase_if(_playersLeft, [seat](const auto& player) { return player->ID == seat; });
        wrong.push_back(seat);
    }
    if (NetworkIdentity* identity = Identity()) {
        identity->RPC("AddThumbs", RpcTarget::All, ValueArray(right.begin(), right.end()),
                      ValueArray(wrong.begin(), wrong.end()));
    }
    // Comes last so that a subclass sees the scores and `_playersLeft` already settled when it
    // plans the next step.
    AfterCheck();
}

void QuizGameController::AddThumbs(std::vector<int32_t> thumbsUps,
                                   std::vector<int32_t> thumbsDowns) {
    // Each client makes its own markers from the two seat lists, so the markers themselves need no
    // network object.
    AddMarkers(thumbsUps, _thumbsUpPrefab);
    AddMarkers(thumbsDowns, _thumbsDownPrefab);
    // The local player's own right answer earns the score sound.
    NetworkPlayer* local = Network::LocalPlayer();
    const int seat = local != nullptr ? GameServerSystem::GetID(*local) : 0;
    // Seat 0 stands for no local player here and earns no sound.
    if (seat != 0 && std::find(thumbsUps.begin(), thumbsUps.end(), seat) != thumbsUps.end()) {
        if (SoundController* sound = SoundController::GetInstance()) {
            sound->Score();
        }
    }
}

void QuizGameController::AddMarkers(const std::vector<int32_t>& seats, const TemplateRef& marker) {
    for (int32_t seat : seats) {
        GameObject* hero = HeroOf(seat);
        // A seat whose hero is already gone, or a marker not set in the scene, is passed over
        // without an error.
        if (hero == nullptr || marker.Empty()) {
            continue;
        }
        const Vector3 at = hero->GetTransform().Position() + Vector3{0.0f, ThumbsHeight, 0.0f};
        if (GameObject* thumbs = GetApp().Instantiate(marker.Name, at)) {
            // The lifetime is handed to Destroy as a delay, so markers go away without further
            // bookkeeping.
            thumbs->Destroy(ThumbsLifetime);
        }
    }
}

// Searches the scene anew on each call, so no pointer to a destroyed hero is kept; callers must
// handle nullptr.
GameObject* QuizGameController::HeroOf(int seat) const {
    for (auto* id : GetScene().FindObjectsOfType<OnlinePlayerIdentificator>()) {
        if (id->ID() == seat) {
            return &id->GetGameObject();
        }
    }
    return nullptr;
}
