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
    void Step(Vector3 currentPosition, CharacterMoveController& moveController) override;

private:
    float _clickTimer = MinTime;
};
