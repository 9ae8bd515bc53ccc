#pragma once

#include "platform/engine/Component.h"
#include "platform/physics/PhysicsCallbacks.h"

// The goal of team `_teamNumber` in the football game: a ball (tagged "GateBonus") that enters
// it is removed from every client by the master, which gives 1 to the local score of every
// seat of another team.
class GateController : public Component, public PhysicsCallbacks {
public:
    void OnTriggerEnter2D(Collider2D& other) override;
    void Fields(FieldVisitor& fields) override;

    // The team whose goal this is.
    int TeamNumber() const { return _teamNumber; }

private:
    int _teamNumber = 0;
};
