#pragma once

#include "platform/engine/Component.h"
#include "platform/physics/PhysicsCallbacks.h"

// Check line number `_index` of a lap race: on the master client, whatever crosses it advances
// its race progress when this is its next line in order.
class RacingCheckLineController : public Component, public PhysicsCallbacks {
public:
    void OnTriggerEnter2D(Collider2D& other) override;
    void Fields(FieldVisitor& fields) override;

private:
    int _index = 0;
};
