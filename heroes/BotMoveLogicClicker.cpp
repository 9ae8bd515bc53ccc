/*
 * Counts a pause down by the fixed time step and, once it is used up, draws the next one and makes
 * a single move to the right.
 */
#include "heroes/BotMoveLogicClicker.h"

#include <algorithm>

#include "heroes/BotBody.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

BotMoveLogicClicker::BotMoveLogicClicker() : _clickTimer(Random::Range(MinTime, MaxTime)) {}

void BotMoveLogicClicker::ApplyLevel(BotLevel level) {
    _maxTime = level == BotLevel::Hard ? HardMaxTime : EasyMaxTime;
    // The first pause was drawn before the level was applied, so a draw of 0.35 s is cut to 0.2 s
    // for a hard bot.
    _clickTimer = std::min(_clickTimer, _maxTime);
}

void BotMoveLogicClicker::Step(Vector3, BotBody& body) {
    _clickTimer -= Time::FixedDeltaTime();
    if (_clickTimer <= 0.0f) {
        _clickTimer = Random::Range(MinTime, _maxTime);
        body.Move(Vector2::Right());
    }
}
