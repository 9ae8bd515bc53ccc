/*
 * A round here is one chain of calls with a single question. The first master step starts the
 * scene's CountingStarsSpawner, the count comes back through StarsSpawnComplete, and
 * StartNewTaskMaster builds the question and hands it to the quiz base class. AfterCheck then
 * schedules FinishGame, which stops the round.
 */
#include "minigames/GameController_CountingStars.h"

#include "minigames/CountingStarsSpawner.h"
#include "platform/engine/Log.h"
#include "platform/engine/Operations.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"

void GameController_CountingStars::Bind(Operations& ops) {
    QuizGameController::Bind(ops);
    // AfterCheck invokes the method by this text, so the two strings must stay equal.
    ops.Call("FinishGame", &GameController_CountingStars::FinishGame);
}

void GameController_CountingStars::UpdateLogicMaster() {
    QuizGameController::UpdateLogicMaster();
    if (_started) {
        return;
    }
    // Set before the lookup, so a scene without a spawner logs the error once and not on every
    // frame.
    _started = true;
    if (auto* spawner = GetScene().FindObjectOfType<CountingStarsSpawner>()) {
        spawner->StartSpawn();
    } else {
        Log::Error(
            "GameController_CountingStars: the scene has no CountingStarsSpawner; no "
            "stars, no question");
    }
}

QuizTask GameController_CountingStars::MakeQuestion(int rightAnswer) {
    QuizTask task;
    task.data = {Question};
    // The upper bound of Range is excluded: v is a button from 1 to 4, and each gap is 1 or 2. As
    // no gap is 0, the four answers are always different.
    const int v = Random::Range(1, 5);
    const int a = Random::Range(1, 3);
    const int b = Random::Range(1, 3);
    const int c = Random::Range(1, 3);
    // The rising run of four, with the right answer at button v.
    int values[4] = {};
    // Gaps are subtracted below the right answer and added above it. With rightAnswer 20, v = 3, a
    // = 2, b = 1 and c = 2 the buttons read 17, 18, 20, 22.
    switch (v) {
        case 1:
            values[0] = rightAnswer;
            values[1] = rightAnswer + a;
            values[2] = rightAnswer + a + b;
            values[3] = rightAnswer + a + b + c;
            break;
        case 2:
            values[0] = rightAnswer - a;
            values[1] = rightAnswer;
            values[2] = rightAnswer + b;
            values[3] = rightAnswer + b + c;
            break;
        case 3:
            values[0] = rightAnswer - a - b;
            values[1] = rightAnswer - a;
            values[2] = rightAnswer;
            values[3] = rightAnswer + c;
            break;
        default:
            values[0] = rightAnswer - a - b - c;
            values[1] = rightAnswer - a - b;
            values[2] = rightAnswer - a;
            values[3] = rightAnswer;
            break;
    }
    for (size_t i = 0; i < task.answers.size(); ++i) {
        task.answers[i] = std::to_string(values[i]);
    }
    // Buttons count from 1 while values counts from 0, so the right answer sits at values[v - 1].
    task.correct_answer = v;
    task.timer = QuestionTime;
    return task;
}

void GameController_CountingStars::StartNewTaskMaster(int rightAnswer) {
    QuizTask task = MakeQuestion(rightAnswer);
    Log::Info("Answer is: {}", rightAnswer);
    QuizGameController::StartNewTaskMaster(std::move(task));
}

void GameController_CountingStars::AfterCheck() {
    Invoke("FinishGame", EndDelay);
}

void GameController_CountingStars::FinishGame() {
    StopGameMaster();
}
