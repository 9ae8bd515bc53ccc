#pragma once

#include "heroes/BotMoveLogic.h"

// Taps like a human in the click race: one direct step right after a random pause in
// [MinTime, MaxTime] seconds. The strategy's own Speed plays no part.
class BotMoveLogicClicker : public BotMoveLogic {
public:
    static constexpr float MinTime = 0.05f;
    static constexpr float MaxTime = 0.4f;

    // Draws the first pause in [MinTime, MaxTime] (after Speed).
    BotMoveLogicClicker();

    // Counts the pause down and taps when it is over.
    void Step(Vector3 currentPosition, BotBody& body) override;

protected:
    // Hard bots pause at most HardMaxTime, easy ones up to EasyMaxTime.
    void ApplyLevel(BotLevel level) override;

private:
    static constexpr float HardMaxTime = 0.2f;
    static constexpr float EasyMaxTime = 0.6f;

    float _clickTimer = MinTime;
    // The longest pause at this bot's level.
    float _maxTime = MaxTime;
};
