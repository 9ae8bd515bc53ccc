/*
 * Counts a random pause down by fixed steps and, when it runs out, draws the next one and makes
 * one direct Move to the right.
 */
#include "heroes/BotMoveLogicClicker.h"

#include "heroes/CharacterMoveController.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

BotMoveLogicClicker::BotMoveLogicClicker() : _clickTimer(Random::Range(MinTime, MaxTime)) {}

void BotMoveLogicClicker::Step(Vector3, CharacterMoveController& moveController) {
    _clickTimer -= Time::FixedDeltaTime();
    if (_clickTimer <= 0.0f) {
        _clickTimer = Random::Range(MinTime, MaxTime);
        moveController.Move(Vector2::Right());
    }
}
