#pragma once

#include <string>
#include <vector>

#include "minigames/InterfaceController_Quiz.h"

// The math quiz's board: the quiz board plus four labels for the problem (left operand, sign,
// right operand, result) with an "=" between the last two, and the classroom's blackboard,
// which shows the whole sum to everybody until the next task.
class InterfaceController_MathClass : public InterfaceController_Quiz {
public:
    void Fields(FieldVisitor& fields) override;

    // Shows the board, the problem and the answers.
    void SetTask(const QuizTask& task) override;
    void SetMathTask(const QuizTask& task) { SetTask(task); }

    // The sum as one line: "11 + ? = 20" (an empty line for a task without four parts).
    static std::string TaskLine(const QuizTask& task);

private:
    std::vector<Ref<Text>> _problemTextes;
    Ref<Text> _blackboardText;
};
