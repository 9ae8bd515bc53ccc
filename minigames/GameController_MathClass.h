#pragma once

#include <string>

#include "minigames/MathSign.h"
#include "minigames/MathTask.h"
#include "minigames/QuizGameController.h"

// The math class quiz: while the round runs, the master asks one arithmetic task after the
// other (one unknown part, four answer buttons), each with less time than the one before, down
// to 2 seconds. A right answer is a point, a wrong or missing one puts the hero out; the round
// ends by the base rules once enough heroes are out. Two seconds after each check the next
// task follows. Heroes who keep answering right do not make the round endless: the task
// numbered LastTask is the last, and the round ends two seconds after its check, scored by the
// points (under a minute of play whatever the players do).
class GameController_MathClass : public QuizGameController {
public:
    static constexpr float FirstTaskTime = 5.0f;
    static constexpr float TaskTimeStep = 0.5f;
    static constexpr float ShortestTaskTime = 2.0f;
    static constexpr float PauseAfterCheck = 2.0f;
    // The number of the round's last task: with the task times above and the longest answers,
    // its check and pause end 55.5 seconds into play.
    static constexpr int LastTask = 9;

    GameController_MathClass() : QuizGameController("_interface") {}

    void Bind(Operations& ops) override;

    // A random task with one unknown (draws from the running app's generator).
    static MathTask GenerateMathTask();
    // "+", "-", "*", "/", "?" for X, and the empty text for any other value.
    static std::string MathSignToString(MathSign sign);
    // One of the four signs, each with chance 1/4.
    static MathSign RandomSign();

    // The time the next task will get.
    float StartTaskTimer = FirstTaskTime;

protected:
    void UpdateLogicMaster() override;
    void AfterCheck() override;

private:
    // Master: makes the next task and sends it.
    void StartNewTaskMaster();
    // Master: the current task is over; the next one starts on the coming frame.
    void ResetTask();
    // Master: ends the round after its last task.
    void FinishGame();
};
