#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"
#include "platform/net/wire/Protocol.h"
#include "platform/physics/Rigidbody2D.h"

class FieldVisitor;
class NetworkIdentity;

// Keeps an object's body in step across clients. Its owner (see NetworkIdentity::IsMine) sends
// position, velocity and rotation 20 times a second on the unreliable channel; every other
// client moves its copy toward the newest state, extrapolating a little along the velocity,
// and ignores states older than the newest. With a Rigidbody2D on the object, copies make it
// kinematic and move the body; otherwise they move the Transform. Needs a NetworkIdentity on the
// same object.
class NetworkBodySync : public Component {
public:
    // Seconds between two states sent by the owner.
    static constexpr float SendInterval = 0.05f;
    // How far ahead of the newest state a copy may run along its velocity, in seconds.
    static constexpr float MaxExtrapolation = 0.1f;
    // A copy further than this (world units) from its target jumps there.
    static constexpr float SnapDistance = 4.0f;

    void Awake() override;
    void Update() override;
    void Fields(FieldVisitor& fields) override;

    // Takes a state relayed from `senderActor`; states not from the owner, or older than the
    // newest one, are ignored.
    void Receive(int senderActor, const protocol::BodySync& state);

    // Whether a state arrived since this copy was made.
    bool HasState() const { return _hasState; }

private:
    void SendState(NetworkIdentity& identity, Rigidbody2D* body, float dt);
    void Follow(Rigidbody2D* body, float dt);

    float _smoothing = 15.0f;  // 1/s: how fast a copy closes on its target
    float _sinceSend = 0.0f;
    uint32_t _sequence = 0;
    Vector2 _lastPosition;
    bool _hasLastPosition = false;
    bool _hasState = false;
    uint32_t _newest = 0;
    Vector2 _targetPosition;
    Vector2 _targetVelocity;
    float _targetRotation = 0.0f;
    double _receivedAt = 0.0;
    bool _madeKinematic = false;
    BodyType2D _ownBodyType = BodyType2D::Dynamic;
};
