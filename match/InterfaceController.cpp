/*
 * Switches the parts of a round's interface on and off and starts its clock, through references
 * set as fields. The results panel and the attack button can also be shown by remote call; the
 * other methods are plain local calls. A reference that is not set is logged and skipped, so the
 * remaining steps of a method still run.
 */
#include "match/InterfaceController.h"

#include "match/GameHintPanelController.h"
#include "match/Timer.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/engine/Operations.h"
#include "platform/engine/Scene.h"

void InterfaceController::Fields(FieldVisitor& fields) {
    fields("_countDown", _countDown);
    fields("_endRoundObject", _endRoundObject);
    fields("_resultsObject", _resultsObject);
    fields("_attackButton", _attackButton);
    fields("_timer", _timer);
}

void InterfaceController::Bind(Operations& ops) {
    ops.Rpc("ShowResults", &InterfaceController::ShowResults, From::Master);
    ops.Rpc("ShowAttackButton", &InterfaceController::ShowAttackButton, From::Master);
}

void InterfaceController::StartCountDown() {
    SetShown(_countDown, true, "_countDown");
    RemoveHintPanel();
}

void InterfaceController::RemoveHintPanel() {
    // The whole object that carries the component is destroyed. Once it is gone, a further call
    // ends in the error branch, so a scene needs either StartCountDown or a direct call, not both.
    if (auto* hint = GetScene().FindObjectOfType<GameHintPanelController>(true)) {
        hint->GetGameObject().Destroy();
    } else {
        Log::Error(
            "InterfaceController: the scene has no GameHintPanelController; include the "
            "round interface template");
    }
}

void InterfaceController::StartGame(float time) {
    if (Timer* timer = _timer.Get()) {
        timer->StartTimer(time);
    } else {
        Log::Error("InterfaceController: field \"_timer\" is not set; point it at the Timer");
    }
}

void InterfaceController::ShowEnd() {
    SetShown(_endRoundObject, true, "_endRoundObject");
}

void InterfaceController::ShowResults() {
    SetShown(_endRoundObject, false, "_endRoundObject");
    SetShown(_resultsObject, true, "_resultsObject");
}

void InterfaceController::ShowAttackButton() {
    SetShown(_attackButton, true, "_attackButton");
}

// The field's name comes along for the log, since an unset reference leads to no object that could
// be named.
void InterfaceController::SetShown(const Ref<GameObject>& object, bool shown, const char* field) {
    if (GameObject* target = object.Get()) {
        target->SetActive(shown);
    } else {
        Log::Error("InterfaceController: field \"{}\" is not set; point it at its object", field);
    }
}
