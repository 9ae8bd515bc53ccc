/*
 * Times the bomb on the master client, tests once what it touches, and sends the outcome as
 * network calls. Each elimination goes through the hero's own identity and the removal through the
 * bomb's, with the removal last.
 */
#include "heroes/TimerBomb.h"

#include <algorithm>
#include <vector>

#include "heroes/CharacterMoveController.h"
#include "lobby/SessionController.h"
#include "match/GameController.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/engine/Operations.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/net/client/Network.h"
#include "platform/net/client/NetworkIdentity.h"
#include "platform/physics/Collider2D.h"

void TimerBomb::Start() {
    if (Network::IsMasterClient()) {
        _armed = true;
        _timeLeft = Timer;
    }
}

void TimerBomb::FixedUpdate() {
    if (!_armed) {
        return;
    }
    _timeLeft -= Time::FixedDeltaTime();
    if (_timeLeft <= 0.0f) {
        // Disarmed before the blast, so a further physics step that comes before the bomb's
        // removal does not set it off again.
        _armed = false;
        BoomMaster();
    }
}

void TimerBomb::BoomMaster() {
    // Every collider inside the blast counts, however many overlap it.
    std::vector<RaycastHit2D> hits;
    if (auto* collider = GetComponent<Collider2D>()) {
        // A cast over zero distance reports what the collider overlaps where it stands.
        hits = collider->CastAll(Vector2::Zero(), 0.0f);
    }
    // One solid contact opens the blast to the whole list: a hero's trigger together with a solid
    // floor eliminates the hero, the trigger alone does not.
    const bool touchesSolid = std::any_of(hits.begin(), hits.end(), [](const RaycastHit2D& hit) {
        return hit.Collider != nullptr && !hit.Collider->IsTrigger();
    });
    const auto* round = GetScene().FindObjectOfType<GameController>();
    if (touchesSolid) {
        for (const RaycastHit2D& hit : hits) {
            if (hit.Collider == nullptr) {
                continue;
            }
            // Asked again for each hit, so an elimination that decides the round during this loop
            // spares the heroes after it. Without a GameController there is no such limit.
            if (round != nullptr && !round->TakesEliminations()) {
                break;  // the round is decided: the heroes left in the blast survive it
            }
            GameObject& object = hit.Collider->GetGameObject();
            auto* identity = object.GetComponent<NetworkIdentity>();
            if (object.GetComponent<CharacterMoveController>() != nullptr && identity != nullptr) {
                identity->RPC("DestroyCharacter", RpcTarget::All);
            }
        }
    }
    if (auto* identity = GetComponent<NetworkIdentity>()) {
        identity->RPC("BoomAll", RpcTarget::All);
    } else {
        Log::Error("TimerBomb on \"{}\": no NetworkIdentity to send \"BoomAll\"",
                   GetGameObject().Name());
        // With no identity the removal cannot be sent, so the bomb is at least destroyed here.
        GetGameObject().Destroy();
    }
}

void TimerBomb::BoomAll() {
    SessionController::RemoveObject(GetGameObject());
}

void TimerBomb::Fields(FieldVisitor& fields) {
    fields("Timer", Timer);
}

void TimerBomb::Bind(Operations& ops) {
    ops.Rpc("BoomAll", &TimerBomb::BoomAll, From::Master);
}
