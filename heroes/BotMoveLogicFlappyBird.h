#pragma once

#include "heroes/BotMoveLogic.h"

// Flaps whenever the nearest route point not more than 2 units behind lies above the bot
// (or, with none, whenever the bot is below y = 0), then waits _maxDelay seconds.
class BotMoveLogicFlappyBird : public BotMoveLogic {
public:
    // Pause after a flap, seconds.
    static constexpr float _maxDelay = 0.25f;

    // Waits out the pause, else flaps when the target height is above the bot.
    void Step(Vector3 currentPosition, BotBody& body) override;

private:
    float _currentDelay = 0.0f;
};
