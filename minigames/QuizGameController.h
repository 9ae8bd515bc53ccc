#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "match/GameController.h"
#include "minigames/InterfaceController_Quiz.h"
#include "minigames/QuizTask.h"
#include "platform/engine/Ref.h"

class OnlinePlayer;

// The answer protocol that the quiz round controllers share. The master client asks a task of
// every seat still in the quiz: bots answer at once by chance, each human's client gets the
// task ("StartNewTaskAll"), shows it on the board and sends the pressed button back
// ("PlayerAnswer"). One second after the task's clock runs out or the last human answers, the
// master checks: a right seat scores a point, any other seat's hero is eliminated and leaves
// the quiz; "AddThumbs" then shows markers over the heroes on every client. What follows a
// check is the derived controller's (AfterCheck).
//
// Every task carries a number, sent with the task and with each answer: an answer counts once
// per task and seat, only from the client that holds that seat, only for the task it answers
// and only until that task is checked.
class QuizGameController : public GameController {
public:
    // Chance that a bot's answer is right.
    static constexpr float BotRightChance = 0.6f;
    // Seconds from the end of a task to its check.
    static constexpr float CheckDelay = 1.0f;
    // The time of a task when no human is left in the quiz.
    static constexpr float BotsOnlyTaskTime = 1.0f;
    // Height of the markers above a hero's feet.
    static constexpr float ThumbsHeight = 2.5f;
    // Seconds a marker stays.
    static constexpr float ThumbsLifetime = 2.0f;

    void Fields(FieldVisitor& fields) override;
    void Bind(Operations& ops) override;

    // Receiver of "StartNewTaskAll" (every human in the quiz, from the master): makes the task
    // current, starts its clock and shows it on the board. The task comes without its right
    // answer, which the master keeps until the check: only the master's copy has it.
    void StartNewTaskAll(std::vector<std::string> data, std::vector<std::string> answers,
                         float timer, int32_t taskNumber);
    // Bound to the board's answer button `variant` (1 to 4): sends the answer to the master
    // and closes the board. Declared for this client's own buttons only: no remote call
    // reaches it.
    void AnswerClicked(int32_t variant);
    // Receiver of "PlayerAnswer" on the master (see the class note for what counts).
    void PlayerAnswer(int32_t playerID, int32_t answerID, int32_t taskNumber, const RpcInfo& info);
    // Receiver of "AddThumbs" (every client): markers over the heroes of the right seats, then
    // of the wrong ones; the score sound when the local player's seat is among the right ones.
    void AddThumbs(std::vector<int32_t> thumbsUps, std::vector<int32_t> thumbsDowns);

    // The task being played on this client, if any; its correct_answer is 0 (unknown) except
    // on the master.
    const std::optional<QuizTask>& CurrentTask() const { return _currentTask; }
    // The number of the current task (master: the last one made).
    int TaskNumber() const { return _taskNumber; }
    float TaskTimer() const { return _taskTimer; }
    // Master: each seat of the current task and its answer code (0: none yet, 1 to 4: a
    // button, -1: a bot's wrong answer), in the order the seats were entered.
    const std::vector<std::pair<int, int>>& PlayerAnswers() const { return _playerAnswers; }
    // Master: the seats still in the quiz, in roster order.
    std::vector<int> SeatsLeft() const;

protected:
    // `boardField`: the scene field under which the derived round's scene sets the board (a
    // literal: it is kept, not copied).
    explicit QuizGameController(std::string_view boardField) : _boardField(boardField) {}

    void PrepareMaster() override;
    void UpdateLogicAll() override;

    // Master: numbers `task`, draws the bots' answers, sends the task to each human seat in
    // the quiz and adopts it when the master has none.
    void StartNewTaskMaster(QuizTask task);
    // Every client whose clock ran out: closes the board; the master also finishes the task.
    void FinishTaskByTimer();
    // Master: stops its clock, closes the board and (re)schedules the check CheckDelay later.
    void FinishTaskMaster();
    // Master: scores and eliminates by the answers, sends the markers, then AfterCheck.
    void CheckAnswers();
    // Master: what follows a check.
    virtual void AfterCheck() = 0;

    // The board, set under the derived round's field name.
    Ref<InterfaceController_Quiz> _board;
    TemplateRef _thumbsUpPrefab;
    TemplateRef _thumbsDownPrefab;
    std::optional<QuizTask> _currentTask;
    float _taskTimer = 0.0f;
    int _taskNumber = 0;

private:
    std::string_view _boardField;
    // The hero object of `seat` in this scene, in play or not; nullptr when there is none.
    GameObject* HeroOf(int seat) const;
    void AddMarkers(const std::vector<int32_t>& seats, const TemplateRef& marker);

    std::vector<std::pair<int, int>> _playerAnswers;
    std::vector<std::shared_ptr<OnlinePlayer>> _playersLeft;
    // The number of the last task checked: answers to it no longer count.
    int _checkedTask = 0;
    // Master: the right answer of the last task made, kept here until its check.
    int _rightAnswer = 0;
};
