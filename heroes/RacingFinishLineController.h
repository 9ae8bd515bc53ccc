#pragma once

#include "platform/engine/Component.h"
#include "platform/physics/PhysicsCallbacks.h"

// The finish line of a lap race: on the master client, a hero that crossed check lines 1 ..
// CheckIndex in order completes a lap here; after LapsCount laps it is eliminated, which is its
// finish in the race's order.
class RacingFinishLineController : public Component, public PhysicsCallbacks {
public:
    void OnTriggerEnter2D(Collider2D& other) override;
    void Fields(FieldVisitor& fields) override;

    int LapsCount = 1;
    int CheckIndex = 2;
};
