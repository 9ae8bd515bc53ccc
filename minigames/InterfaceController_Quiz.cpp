/*
 * Shows a quiz task on UI objects that are set as scene data. ShowAnswers opens the board and
 * fills the labels, SetTimer updates the slider and its text, and CloseTask hides the board. The
 * references may be unset, so each is checked before use.
 */
#include "minigames/InterfaceController_Quiz.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

void InterfaceController_Quiz::Fields(FieldVisitor& fields) {
    fields("_board", _board);
    fields("_timerSlider", _timerSlider);
    fields("_timeSliderText", _timeSliderText);
    fields("_answerTextes", _answerTextes);
}

void InterfaceController_Quiz::SetTask(const QuizTask& task) {
    ShowAnswers(task);
}

void InterfaceController_Quiz::ShowAnswers(const QuizTask& task) {
    if (GameObject* board = _board.Get()) {
        board->SetActive(true);
    } else {
        // A missing board is logged, but the answer labels are still filled.
        Log::Error("Quiz board on \"{}\": no _board; set it to the board panel",
                   GetGameObject().Name());
    }
    // Answer i goes to label i, so the label order in the data must follow the button positions.
    for (size_t i = 0; i < _answerTextes.size() && i < task.answers.size(); ++i) {
        if (Text* label = _answerTextes[i].Get()) {
            label->SetText(task.answers[i]);
        }
    }
}

void InterfaceController_Quiz::SetTimer(float time, float scale) {
    if (Slider* slider = _timerSlider.Get()) {
        slider->SetValueWithoutNotify(scale);
    }
    if (Text* label = _timeSliderText.Get()) {
        label->SetText(TimerText(time));
    }
}

std::string InterfaceController_Quiz::TimerText(float time) {
    // Rounding up keeps 0:01 on show until the time is used up, and negative times count as 0: 4.2
    // gives "0:05" and 65 gives "1:05".
    const int seconds = std::max(0, static_cast<int>(std::ceil(time)));
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

void InterfaceController_Quiz::CloseTask() {
    if (GameObject* board = _board.Get()) {
        board->SetActive(false);
    }
}
