#pragma once

#include "platform/engine/Component.h"
#include "platform/physics/PhysicsCallbacks.h"

// A trigger that sends a hero in play back to where this client's own hero was created, with
// its velocity stopped. Each client moves only the heroes it owns (the master its bots too, to
// the master's own hero's spawn position).
class Teleport : public Component, public PhysicsCallbacks {
public:
    void OnTriggerEnter2D(Collider2D& other) override;
};
