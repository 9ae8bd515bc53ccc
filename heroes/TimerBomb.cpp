/*
 * Runs the fuse and decides the blast on the master, while the other clients only carry out the
 * result. Start schedules BoomMaster by its bound name; that method collects the touching
 * colliders, sends the eliminations and finally sends the bomb's own removal.
 */
#include "heroes/TimerBomb.h"

#include <algorithm>
#include <array>

#include "heroes/CharacterMoveController.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/engine/Operations.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkIdentity.h"
#include "platform/physics/Collider2D.h"

void TimerBomb::Start() {
    if (Network::IsMasterClient()) {
        Invoke("BoomMaster", Timer);
    }
}

void TimerBomb::BoomMaster() {
    std::array<RaycastHit2D, MaxHits> hits{};
    int count = 0;
    if (auto* collider = GetComponent<Collider2D>()) {
        // A cast of zero length reports what touches the collider where it stands, at most MaxHits
        // entries. Without a collider the count stays 0 and nobody is hit.
        count = collider->Cast(Vector2::Zero(), 0.0f, hits.data(), MaxHits);
    }
    const auto end = hits.begin() + count;
    // One solid contact arms the blast for all hits: a trigger hero touched alone is spared, but
    // the same hero touched together with a wall is eliminated.
    const bool touchesSolid = std::any_of(hits.begin(), end, [](const RaycastHit2D& hit) {
        return hit.Collider != nullptr && !hit.Collider->IsTrigger();
    });
    if (touchesSolid) {
        for (auto it = hits.begin(); it != end; ++it) {
            if (it->Collider == nullptr) {
                continue;
            }
            GameObject& object = it->Collider->GetGameObject();
            auto* identity = object.GetComponent<NetworkIdentity>();
            if (object.GetComponent<CharacterMoveController>() != nullptr && identity != nullptr) {
                identity->RPC("DestroyCharacter", RpcTarget::All);
            }
        }
    }
    if (auto* identity = GetComponent<NetworkIdentity>()) {
        identity->RPC("BoomAll", RpcTarget::All);
    } else {
        // With no identity there is no way to reach the other clients, so the master removes its
        // own copy directly.
        Log::Error("TimerBomb on \"{}\": no NetworkIdentity to send \"BoomAll\"",
                   GetGameObject().Name());
        GetGameObject().Destroy();
    }
}

void TimerBomb::BoomAll() {
    GetGameObject().Destroy();
}

void TimerBomb::Fields(FieldVisitor& fields) {
    fields("Timer", Timer);
}

void TimerBomb::Bind(Operations& ops) {
    ops.Call("BoomMaster", &TimerBomb::BoomMaster);
    ops.Rpc("BoomAll", &TimerBomb::BoomAll, From::Master);
}
