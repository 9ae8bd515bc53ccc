#pragma once

#include "platform/engine/Component.h"
#include "platform/physics/PhysicsCallbacks.h"

// Makes a ball kickable by heroes that walk into it: on the master client (which owns the
// ball's body), a hero in play ("Player") that touches the ball's trigger gives it an impulse
// of `_power` away from the hero.
class BallKick : public Component, public PhysicsCallbacks {
public:
    void OnTriggerEnter2D(Collider2D& other) override;
    void Fields(FieldVisitor& fields) override;

private:
    float _power = 10.0f;
};
