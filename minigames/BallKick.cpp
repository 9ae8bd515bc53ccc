/*
 * Pushes the ball, on the master client only, away from the centre of a "Player" collider that
 * enters its trigger, with the same strength at any distance.
 */
#include "minigames/BallKick.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/net/client/Network.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

void BallKick::OnTriggerEnter2D(Collider2D& other) {
    auto* ball = GetComponent<Rigidbody2D>();
    if (ball == nullptr || !other.GetGameObject().CompareTag("Player") ||
        !Network::IsMasterClient()) {
        return;
    }
    const Vector2 away = ball->Position() - other.Bounds().Center();
    // Centres that coincide give no direction to normalize, so such a touch does not kick.
    if (away.Magnitude() > 1e-4f) {
        ball->AddImpulse(away.Normalized() * _power);
    }
}

void BallKick::Fields(FieldVisitor& fields) {
    fields("_power", _power);
}
