#pragma once

#include "match/RoundParts.h"
#include "platform/engine/Component.h"
#include "platform/engine/Operations.h"
#include "platform/engine/Vector3.h"

// The scrolling reference point of a scene: moves its own object along `_direction` at a speed
// that grows by `_acceleration` per second while moving. The master client reports its position
// and speed to the others four times a second ("SyncClient"); a client that lags behind the
// report closes a quarter of the gap every frame, one that is ahead is never pulled back. At
// most one per scene; it needs a NetworkIdentity on its object to synchronise.
class SceneMover : public Component, public RoundScroller {
public:
    void Start() override;
    void Update() override;
    void Bind(Operations& ops) override;
    void Fields(FieldVisitor& fields) override;

    // Starts moving (the round controller calls it on every client when play starts).
    void StartMoving() override;
    // Stops moving.
    void StopMoving();
    // The direction of travel, unnormalised.
    Vector3 GetDirection() const { return _direction; }
    // The current speed in world units per second.
    float GetSpeed() const { return _speed; }
    // What the speed gains per second of travel.
    float GetAcceleration() const { return _acceleration; }

    // Master client: sends the current position and speed to the other clients.
    void SyncMaster();
    // Receiver of "SyncClient" (declared for the master client only; finite values only):
    // takes over the speed and remembers the position to catch up with.
    void SyncClient(Vector3 position, float speed);

private:
    float _speed = 1.0f;
    float _acceleration = 0.01f;
    Vector3 _direction;
    bool _isMoving = false;
    Vector3 _syncPosition;
};
