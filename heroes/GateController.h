#pragma once

#include "platform/engine/Component.h"
#include "platform/physics/PhysicsCallbacks.h"

// The goal of team `_teamNumber` in the football game: a ball (tagged "GateBonus") that enters
// it is removed from every client by the master, which gives 1 to the local score of every
// seat of another team and tells every client of the goal ("GoalScoredAll", on the goal's own
// network identity), so that each plays the score sound when its player's team scored. The
// master decides, and not each client's own contact: another client's copy of the ball may
// be removed before it reaches the goal there.
class GateController : public Component, public PhysicsCallbacks {
public:
    void OnTriggerEnter2D(Collider2D& other) override;
    void Fields(FieldVisitor& fields) override;
    void Bind(Operations& ops) override;

    // Receiver of "GoalScoredAll" (every client, from the master): the score sound when the
    // local player's team is not this goal's.
    void GoalScoredAll();

    // The team whose goal this is.
    int TeamNumber() const { return _teamNumber; }

private:
    int _teamNumber = 0;
};
