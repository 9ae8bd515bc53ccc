#pragma once

#include "platform/engine/Component.h"
#include "platform/physics/PhysicsCallbacks.h"

// A sweeper: removes, on every client where the contact happens, the obstacles and hazards
// (tagged "Obstacle", "Bomb" or "BombLocal") that it touches. The master's removal of what it
// spawned takes the object out of the room too.
class RemoveObstaclesOnCollide : public Component, public PhysicsCallbacks {
public:
    void OnTriggerEnter2D(Collider2D& other) override;
};
