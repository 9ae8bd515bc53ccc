/*
 * Makes arithmetic tasks and sets the pace at which the quiz base asks them. The master's update
 * starts a task whenever `_currentTask` is empty; the base then sends it, collects the answers and
 * calls AfterCheck, which schedules either the reset that lets the next task start or the end of
 * the round. `StartTaskTimer` carries the shrinking answer time from one task to the next.
 */
#include "minigames/GameController_MathClass.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Operations.h"
#include "platform/engine/Random.h"

void GameController_MathClass::Bind(Operations& ops) {
    QuizGameController::Bind(ops);
    // AfterCheck passes these two names to Invoke as text, so the strings must match.
    ops.Call("ResetTask", &GameController_MathClass::ResetTask);
    ops.Call("FinishGame", &GameController_MathClass::FinishGame);
}

void GameController_MathClass::UpdateLogicMaster() {
    QuizGameController::UpdateLogicMaster();
    if (!_currentTask) {
        StartNewTaskMaster();
    }
}

void GameController_MathClass::StartNewTaskMaster() {
    MathTask task = GenerateMathTask();
    task.timer = StartTaskTimer;
    // With the header's values the tasks get 5, 4.5, 4 and so on, reaching 2 seconds at the
    // seventh and staying there.
    StartTaskTimer = std::max(StartTaskTimer - TaskTimeStep, ShortestTaskTime);
    QuizGameController::StartNewTaskMaster(std::move(task));
}

void GameController_MathClass::AfterCheck() {
    // `_currentTask` stays set during the pause, which keeps UpdateLogicMaster from starting
    // another task before ResetTask runs.
    Invoke(TaskNumber() >= LastTask ? "FinishGame" : "ResetTask", PauseAfterCheck);
}

void GameController_MathClass::FinishGame() {
    StopGameMaster();
}

void GameController_MathClass::ResetTask() {
    _currentTask.reset();
}

MathSign GameController_MathClass::RandomSign() {
    constexpr MathSign Signs[] = {MathSign::Plus, MathSign::Minus, MathSign::Multiply,
                                  MathSign::Divide};
    return Signs[Random::Range(0, 4)];
}

std::string GameController_MathClass::MathSignToString(MathSign sign) {
    switch (sign) {
        case MathSign::X:
            return "?";
        case MathSign::Plus:
            return "+";
        case MathSign::Minus:
            return "-";
        case MathSign::Multiply:
            return "*";
        case MathSign::Divide:
            return "/";
    }
    return "";
}

MathTask GameController_MathClass::GenerateMathTask() {
    const MathSign sign = RandomSign();
    int left = 0;
    int right = 0;
    int result = 0;
    switch (sign) {
        case MathSign::Plus:
            left = Random::Range(1, 30);
            right = Random::Range(1, 30);
            result = left + right;
            break;
        case MathSign::Minus:
            left = Random::Range(10, 60);
            // The upper bound is excluded, so the difference is at least 3: a left of 10 allows a
            // right of 1 to 7.
            right = Random::Range(1, left - 2);
            result = left - right;
            break;
        case MathSign::Multiply: {
            const bool smallRight = Random::Value() < 0.5f;
            left = smallRight ? Random::Range(6, 10) : Random::Range(2, 6);
            right = smallRight ? Random::Range(2, 6) : Random::Range(6, 10);
            result = left * right;
            break;
        }
        case MathSign::Divide:
        case MathSign::X: {
            const bool smallRight = Random::Value() < 0.5f;
            result = smallRight ? Random::Range(6, 10) : Random::Range(2, 6);
            right = smallRight ? Random::Range(2, 6) : Random::Range(6, 10);
            // Deriving left from the product keeps the division exact: result 7 and right 3 give
            // 21 / 3.
            left = result * right;
            break;
        }
    }
    const int pos = Random::Range(0, 4);
    MathTask task;
    task.data = {std::to_string(left), MathSignToString(sign), std::to_string(right),
                 std::to_string(result)};
    // Takes the true value out and leaves "?" in its place: 11 + 9 = 20 with pos 2 becomes 11 + ?
    // = 20 and keeps "9".
    const std::string rightValue =
        std::exchange(task.data[static_cast<size_t>(pos)], MathSignToString(MathSign::X));
    if (pos == 1) {
        task.answers = {"+", "-", "*", "/"};
        // Works only while the answers above stand in the order of the enum's values 1 to 4.
        task.correct_answer = static_cast<int>(sign);
        return task;
    }
    for (std::string& answer : task.answers) {
        answer = std::to_string(Random::Range(1, 101));
    }
    const int k = Random::Range(1, 5);
    task.correct_answer = k;
    task.answers[static_cast<size_t>(k - 1)] = rightValue;
    return task;
}
