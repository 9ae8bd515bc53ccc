#pragma once

#include <string>
#include <vector>

#include "minigames/QuizTask.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class GameObject;
class Slider;
class Text;

// The board of a quiz: a panel with four answer buttons (each bound to the round controller's
// "AnswerClicked" with its position 1 to 4), their labels, and a time slider with its label.
class InterfaceController_Quiz : public Component {
public:
    void Fields(FieldVisitor& fields) override;

    // Shows the board with the task's answers on the buttons.
    virtual void SetTask(const QuizTask& task);
    // Sets the slider to `scale` (without notifying its listeners) and the label to m:ss of
    // `time` rounded up to whole seconds.
    void SetTimer(float time, float scale);
    // Hides the board.
    void CloseTask();

    // The timer label's text for `time` seconds left: minutes, a colon and two-digit seconds.
    static std::string TimerText(float time);

protected:
    // Shows the board and the answers.
    void ShowAnswers(const QuizTask& task);

    Ref<GameObject> _board;
    Ref<Slider> _timerSlider;
    Ref<Text> _timeSliderText;
    std::vector<Ref<Text>> _answerTextes;
};
