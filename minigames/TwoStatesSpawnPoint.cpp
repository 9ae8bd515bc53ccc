/*
 * Spawn sends one remote call through the object's NetworkIdentity, and its receiver, SpawnAll,
 * plays the effect on each client, so the point holds no state of its own.
 */
#include "minigames/TwoStatesSpawnPoint.h"

#include "platform/engine/Log.h"
#include "platform/engine/Operations.h"
#include "platform/net/client/NetworkIdentity.h"
#include "platform/services/FeedbackPlayer.h"

void TwoStatesSpawnPoint::Spawn() {
    auto* identity = GetComponent<NetworkIdentity>();
    if (identity == nullptr) {
        Log::Error("TwoStatesSpawnPoint on \"{}\": no NetworkIdentity to send \"SpawnAll\"",
                   GetGameObject().Name());
        return;
    }
    identity->RPC("SpawnAll", RpcTarget::All);
}

void TwoStatesSpawnPoint::SpawnAll() {
    // Without an effect on the object or its children the call does nothing and logs nothing.
    if (auto* effect = GetGameObject().GetComponentInChildren<FeedbackPlayer>()) {
        effect->Play();
    }
}

void TwoStatesSpawnPoint::Bind(Operations& ops) {
    ops.Rpc("SpawnAll", &TwoStatesSpawnPoint::SpawnAll, From::Master);
}
