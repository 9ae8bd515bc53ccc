#pragma once

#include "heroes/BotMoveLogic.h"

// Heads for the route point ("BotMovePoint") nearest ahead along the scene's scroll
// direction; a point within 0.05 units along it never wins (RouteIndex::Scan).
class BotMoveLogicRunner : public BotMoveLogic {
public:
    // Picks the target and moves towards it with MoveVector.
    void Step(Vector3 currentPosition, BotBody& body) override;
};
