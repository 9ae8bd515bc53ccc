#pragma once

#include "heroes/BotMoveLogic.h"

// Heads for the nearest route point ("BotMovePoint") and stands still within 0.4 units of it;
// slows down by 0.01 per second of play, without a lower bound.
class BotMoveLogicMoveToNearlerst : public BotMoveLogic {
public:
    // Slows down, picks the target and moves towards it with MoveVector.
    void Step(Vector3 currentPosition, BotBody& body) override;
};
