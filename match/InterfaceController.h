#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class Timer;

// The round interface of a mini-game scene (with a network identity of its own): countdown,
// end-of-round banner, results panel, attack button and round clock, driven by the round
// controller. Its remote calls are accepted only from the room's master client.
class InterfaceController : public Component {
public:
    void Fields(FieldVisitor& fields) override;
    void Bind(Operations& ops) override;

    // Shows the countdown and destroys the scene's hint panel.
    void StartCountDown();
    // Destroys the scene's hint panel (the round is past it).
    void RemoveHintPanel();
    // Starts the round clock with `time` seconds.
    void StartGame(float time);
    // Shows the end-of-round banner.
    void ShowEnd();
    // Hides the banner and shows the results panel.
    void ShowResults();
    // Shows the attack button.
    void ShowAttackButton();

private:
    static void SetShown(const Ref<GameObject>& object, bool shown, const char* field);

    Ref<GameObject> _countDown;
    Ref<GameObject> _endRoundObject;
    Ref<GameObject> _resultsObject;
    Ref<GameObject> _attackButton;
    Ref<Timer> _timer;
};
