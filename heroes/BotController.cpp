#include "heroes/BotController.h"

#include "heroes/BotJumpAreaSettings.h"
#include "heroes/CharacterMoveController.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/net/Network.h"
#include "platform/physics/Collider2D.h"

void BotController::Start() {
    _moveController = GetComponent<CharacterMoveController>();
    _collider = GetComponent<Collider2D>();
    if (!_moveController || !_collider) {
        Log::Error(
            "BotController on \"{}\": the bot hero needs a CharacterMoveController and a 2D "
            "collider; the bot stays idle",
            GetGameObject().Name());
    }
}

void BotController::StartGame() {
    _isGameStarted = true;
}

void BotController::FixedUpdate() {
    if (!_isGameStarted || !MoveLogic) {
        return;
    }
    CharacterMoveController* moveController = _moveController.Get();
    Collider2D* collider = _collider.Get();
    if (moveController == nullptr || collider == nullptr) {
        return;
    }
    MoveLogic->Step(Vector3(collider->Bounds().Center()), *moveController);
}

void BotController::OnTriggerEnter2D(Collider2D& other) {
    if (!other.GetGameObject().CompareTag("BotJumpArea") || !Network::IsMasterClient()) {
        return;
    }
    float multiplier = 1.0f;
    float delay = 0.0f;
    if (const auto* settings = other.GetComponent<BotJumpAreaSettings>()) {
        multiplier = settings->JumpPowerMultipler;
        delay = Random::Range(settings->DelayRange.x, settings->DelayRange.y);
    }
    StartRoutine(JumpRoutine(multiplier, delay));
}

Routine BotController::JumpRoutine(float multiplier, float delay) {
    co_await WaitForSeconds{delay};
    if (CharacterMoveController* moveController = _moveController.Get()) {
        moveController->Jump(multiplier);
    }
}
