#pragma once

#include <string>

#include "heroes/BotMoveLogic.h"
#include "platform/engine/Handle.h"

// Chases the nearest object tagged TagToCollect, keeping the one it already chases until
// another is more than 2 units nearer, and ignoring objects younger than its reaction time.
class BotMoveLogicCollect : public BotMoveLogic {
public:
    // Bonus (negative distance) of the object already chased.
    static constexpr float CurrentPointScore = -2.0f;

    // Draws the reaction time in [0.2, 0.4] seconds (after Speed).
    BotMoveLogicCollect();

    // Picks the target and moves towards it with MoveToPoint.
    void Step(Vector3 currentPosition, BotBody& body) override;

    // Tag of the objects to chase.
    std::string TagToCollect = "Bonus";

protected:
    // Hard bots notice new objects in half the time, easy ones in half as much again.
    void ApplyLevel(BotLevel level) override;

private:
    float _reactionTime = 0.3f;
    // The object now chased, held by handle (none at first).
    Handle _currentPoint;
};
