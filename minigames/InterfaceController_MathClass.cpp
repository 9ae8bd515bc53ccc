/*
 * Writes a task's parts to the problem labels and, joined into one line, to the blackboard, once
 * the base has shown the answers.
 */
#include "minigames/InterfaceController_MathClass.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/ui/Text.h"

void InterfaceController_MathClass::Fields(FieldVisitor& fields) {
    InterfaceController_Quiz::Fields(fields);
    fields("_problemTextes", _problemTextes);
    fields("_blackboardText", _blackboardText);
}

void InterfaceController_MathClass::SetTask(const QuizTask& task) {
    ShowAnswers(task);
    // Stops at the shorter of the two lists and skips unset labels, so a scene may wire fewer than
    // four.
    for (size_t i = 0; i < _problemTextes.size() && i < task.data.size(); ++i) {
        if (Text* label = _problemTextes[i].Get()) {
            label->SetText(task.data[i]);
        }
    }
    if (Text* board = _blackboardText.Get()) {
        board->SetText(TaskLine(task));
    }
}

std::string InterfaceController_MathClass::TaskLine(const QuizTask& task) {
    if (task.data.size() != 4) {
        return {};
    }
    return task.data[0] + " " + task.data[1] + " " + task.data[2] + " = " + task.data[3];
}
