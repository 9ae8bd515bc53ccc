#include "heroes/PlatformerPlayerController.h"

#include "heroes/CharacterMoveController.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"

void PlatformerPlayerController::Fields(FieldVisitor& fields) {
    fields("_controlType", _controlType);
    fields("_usePhysics", _usePhysics);
    fields("_jumpPowerMultipler", _jumpPowerMultipler);
    fields("_inversed", _inversed);
}

void PlatformerPlayerController::StartGame() {
    if (_isGameStarted) {
        return;
    }
    _isGameStarted = true;
    // This frame's Update ran before the start: read what is held now.
    ReadInput(Input::GetPointer(), Input::GetButton(JumpButton));
}

// Input that arrives before the spawner has attached the local hero is read but drives
// nothing: every use of MoveController tests that it is set.
void PlatformerPlayerController::Update() {
    if (_isGameStarted) {
        ReadInput(Input::GetPointerDown(), Input::GetButtonDown(JumpButton));
    }
}

void PlatformerPlayerController::ReadInput(bool tap, bool jump) {
    if (_controlType == PlayerControlType::ClicksHorizontal) {
        if (tap && MoveController) {
            MoveController->Move({1.0f, 0.0f});
        }
        return;
    }
    inputHorizontal = Input::GetAxis(HorizontalAxis);
    inputVertical = Input::GetAxis(VerticalAxis);
    if (_inversed) {
        inputHorizontal = -inputHorizontal;
        inputVertical = -inputVertical;
    }
    if (_controlType == PlayerControlType::Side && jump && MoveController) {
        MoveController->Jump(_jumpPowerMultipler);
    }
}

void PlatformerPlayerController::FixedUpdate() {
    if (!_isGameStarted || !MoveController) {
        return;
    }
    const float step = Time::FixedDeltaTime();
    // Scaled by the step: a full axis of 1 at a step of 0.02 s gives 0.02.
    const Vector2 move{inputHorizontal * step, inputVertical * step};
    if (move.Magnitude() == 0.0f) {
        MoveController->StopMove();
    } else if (_usePhysics) {
        MoveController->MovePhysics({move.x, move.y, 0.0f});
    } else {
        MoveController->Move(move);
    }
}
