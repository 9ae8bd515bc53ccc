#pragma once

#include <vector>

#include "minigames/InterfaceController_Quiz.h"

// The math quiz's board: the quiz board plus four labels for the problem (left operand, sign,
// right operand, result).
class InterfaceController_MathClass : public InterfaceController_Quiz {
public:
    void Fields(FieldVisitor& fields) override;

    // Shows the board, the problem and the answers.
    void SetTask(const QuizTask& task) override;
    void SetMathTask(const QuizTask& task) { SetTask(task); }

private:
    std::vector<Ref<Text>> _problemTextes;
};
