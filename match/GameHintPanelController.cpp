/*
 * Passes the player's press on the hint panel to the round controller, then disables the button
 * and changes its label. The button's interactable state is the panel's only record that the
 * player has confirmed.
 */
#include "match/GameHintPanelController.h"

#include "match/GameController.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/engine/Operations.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

void GameHintPanelController::Fields(FieldVisitor& fields) {
    fields("_button", _button);
}

void GameHintPanelController::Bind(Operations& ops) {
    ops.Call("ReadyClicked", &GameHintPanelController::ReadyClicked);
}

void GameHintPanelController::Awake() {
    if (!_button) {
        Log::Error(
            "GameHintPanelController on \"{}\": field \"_button\" is not set; point it at "
            "the confirm button",
            GetGameObject().Name());
    }
}

void GameHintPanelController::ReadyClicked() {
    Button* button = _button.Get();
    // Without a button this check can't stop repeated presses; they reach the controller, where
    // PlayerReady ignores a sender it has already counted.
    if (button != nullptr && !button->Interactable()) {
        return;  // confirmed already
    }
    if (auto* controller = GetScene().FindObjectOfType<GameController>()) {
        controller->ReadyClicked();
    } else {
        Log::Error("GameHintPanelController: the scene has no GameController; add one");
    }
    if (button == nullptr) {
        return;
    }
    if (auto* label = button->GetGameObject().GetComponentInChildren<Text>(true)) {
        label->SetText("Waiting for other players");
    }
    // Runs even when no controller was found, so the panel then shows the waiting text although no
    // confirmation was passed on.
    button->SetInteractable(false);
}
