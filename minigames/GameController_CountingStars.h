#pragma once

#include <string>

#include "minigames/QuizGameController.h"

// The counting quiz: when the round starts the master launches the stars (the scene's
// CountingStarsSpawner) for about seven seconds, then asks every hero still in the round how
// many there were, with four rising answers and five seconds to answer. The answer protocol
// is the quiz's; 2.5 seconds after the one check the master ends the round, scored by the
// points.
class GameController_CountingStars : public QuizGameController {
public:
    static constexpr const char* Question = "How many stars have you count?";
    static constexpr float QuestionTime = 5.0f;
    static constexpr float EndDelay = 2.5f;

    GameController_CountingStars() : QuizGameController("_quizInterface") {}

    void Bind(Operations& ops) override;

    // Master: the question with `rightAnswer` on a random button, sent to the humans.
    void StartNewTaskMaster(int rightAnswer);
    // The spawner's count: the same as StartNewTaskMaster(starsCount).
    void StarsSpawnComplete(int starsCount) { StartNewTaskMaster(starsCount); }

    // The question for `rightAnswer`: four answers rising by 1 or 2, the right one on a random
    // button (draws from the running app's generator).
    static QuizTask MakeQuestion(int rightAnswer);

protected:
    void UpdateLogicMaster() override;
    void AfterCheck() override;

private:
    // Master: stops the round.
    void FinishGame();

    bool _started = false;
};
