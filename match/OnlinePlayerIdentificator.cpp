/*
 * Spreads a hero's seat number through the room: SetID sends a remote call, and the handler bound
 * under the same name stores the value on each client that receives it.
 */
#include "match/OnlinePlayerIdentificator.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/engine/Operations.h"
#include "platform/net/NetworkIdentity.h"

void OnlinePlayerIdentificator::Fields(FieldVisitor& fields) {
    fields("_id", _id);
}

void OnlinePlayerIdentificator::Bind(Operations& ops) {
    ops.Rpc("ChangeID", &OnlinePlayerIdentificator::ChangeID, From::MasterOrOwner);
}

void OnlinePlayerIdentificator::SetID(int value) {
    if (auto* identity = GetComponent<NetworkIdentity>()) {
        // SetID doesn't write _id itself, so ID() changes only when ChangeID runs. The name here
        // must match the one in Bind.
        identity->RPC("ChangeID", RpcTarget::All, int32_t{value});
    } else {
        Log::Error(
            "OnlinePlayerIdentificator::SetID on \"{}\": no NetworkIdentity; give the "
            "hero template one",
            GetGameObject().Name());
    }
}

void OnlinePlayerIdentificator::ChangeID(int newID) {
    _id = newID;
}
