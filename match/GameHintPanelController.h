#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class Button;

// The hint panel of a mini-game: its button confirms the local player's readiness to the round
// controller, once.
class GameHintPanelController : public Component {
public:
    void Fields(FieldVisitor& fields) override;
    void Bind(Operations& ops) override;
    void Awake() override;

    // Confirms readiness, shows "Waiting for other players" and disables the button.
    void ReadyClicked();

private:
    Ref<Button> _button;
};
