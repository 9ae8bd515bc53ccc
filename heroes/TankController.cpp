/*
 * Counts down to each shot in physics steps and turns every expiry into a networked shell with a
 * random throw. The game-started callback arms the countdown on the client that is master at that
 * moment; elsewhere FixedUpdate returns at once. Start and OnDestroy pair the subscription.
 */
#include "heroes/TankController.h"

#include "lobby/SessionController.h"
#include "match/GameController.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/engine/Operations.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/net/client/Network.h"
#include "platform/net/client/NetworkIdentity.h"
#include "platform/physics/Rigidbody2D.h"

void TankController::Start() {
    if (auto* controller = GetScene().FindObjectOfType<GameController>()) {
        _subscription = controller->SubscribeOnGameStarted([this] { StartShooting(); });
    }
}

void TankController::OnDestroy() {
    // Zero is the initial value, left in place when Start found no controller.
    if (_subscription == 0) {
        return;
    }
    // The callback captures this component, so a controller that outlived the tank would call into
    // a destroyed object if it stayed subscribed.
    if (auto* controller = GetScene().FindObjectOfType<GameController>(true)) {
        controller->UnsubscribeOnGameStarted(_subscription);
    }
}

void TankController::StartShooting() {
    if (Network::IsMasterClient()) {
        _shooting = true;
        _shotTimeLeft = ShootInterval;
    }
}

void TankController::FixedUpdate() {
    if (!_shooting) {
        return;
    }
    _shotTimeLeft -= Time::FixedDeltaTime();
    if (_shotTimeLeft <= 0.0f) {
        // Adding the interval instead of assigning it carries the overshoot over: with -0.01 left,
        // the next wait is 1.99 seconds, so the shots keep their average rhythm.
        _shotTimeLeft += ShootInterval;
        ShootMaster();
    }
}

void TankController::ShootMaster() {
    if (auto* identity = GetComponent<NetworkIdentity>()) {
        identity->RPC("AnimateShootAll", RpcTarget::All);
    }
    Transform* start = _shellStartPosition.Get();
    auto* session = GetScene().FindObjectOfType<SessionController>();
    if (start == nullptr || session == nullptr) {
        Log::Error("TankController on \"{}\": needs a shell start point and a SessionController",
                   GetGameObject().Name());
        return;
    }
    GameObject* shell =
        session->CreateObject(_shellPrefabName, start->Position(), Quaternion::Identity());
    if (shell == nullptr) {
        return;
    }
    if (auto* body = shell->GetComponent<Rigidbody2D>()) {
        // The throw is drawn anew for each shot; both ranges are positive, which keeps it right
        // and up.
        body->AddImpulse({Random::Range(6.0f, 12.0f), Random::Range(5.0f, 9.0f)});
    }
}

void TankController::AnimateShootAll() {}

void TankController::Fields(FieldVisitor& fields) {
    fields("_shellPrefabName", _shellPrefabName);
    fields("_shellStartPosition", _shellStartPosition);
}

void TankController::Bind(Operations& ops) {
    ops.Rpc("AnimateShootAll", &TankController::AnimateShootAll, From::Master);
}
