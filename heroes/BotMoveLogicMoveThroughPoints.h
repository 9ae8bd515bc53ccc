#pragma once

#include "heroes/BotMoveLogic.h"

// Laps the numbered route points ("BotMovePoint" with a BotMovePointIndex) in index order;
// the point after next also counts, so a missed point can be skipped. After the highest index
// a new lap starts.
class BotMoveLogicMoveThroughPoints : public BotMoveLogic {
public:
    // Picks the next point (or marks it reached) and moves towards it with MoveVector.
    void Step(Vector3 currentPosition, BotBody& body) override;

    // The index of the last point reached (0: none yet in this lap).
    int CurrentPoint() const { return _currentPoint; }

private:
    int _currentPoint = 0;
};
