/*
 * Measures on the master client how long no "GateBonus" object has existed, and has the
 * SessionController create a ball once that reaches _delay.
 */
#include "minigames/BallRespawner.h"

#include "lobby/SessionController.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/net/client/Network.h"

void BallRespawner::Update() {
    if (!Network::IsMasterClient() || GetScene().FindWithTag("GateBonus") != nullptr) {
        // Cleared on every frame with a ball or without mastership, so a client that becomes
        // master waits the full delay.
        _missingFor = 0.0f;
        return;
    }
    _missingFor += Time::DeltaTime();
    if (_missingFor < _delay) {
        return;
    }
    _missingFor = 0.0f;
    if (auto* session = GetScene().FindObjectOfType<SessionController>()) {
        session->CreateObject(_ballPrefabName.Name, GetTransform().Position(),
                              Quaternion::Identity());
    }
}

void BallRespawner::Fields(FieldVisitor& fields) {
    fields("_ballPrefabName", _ballPrefabName);
    fields("_delay", _delay);
}
