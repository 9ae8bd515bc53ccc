#include "match/OnlinePlayerIdentificator.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/engine/Operations.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkIdentity.h"

void OnlinePlayerIdentificator::Fields(FieldVisitor& fields) {
    fields("_id", _id);
}

void OnlinePlayerIdentificator::Bind(Operations& ops) {
    ops.Rpc("ChangeID", &OnlinePlayerIdentificator::ChangeID);
}

void OnlinePlayerIdentificator::SetID(int value) {
    if (auto* identity = GetComponent<NetworkIdentity>()) {
        identity->RPC("ChangeID", RpcTarget::All, int32_t{value});
    } else {
        Log::Error(
            "OnlinePlayerIdentificator::SetID on \"{}\": no NetworkIdentity; give the "
            "hero template one",
            GetGameObject().Name());
    }
}

void OnlinePlayerIdentificator::ChangeID(int newID, const RpcInfo& info) {
    auto* identity = GetComponent<NetworkIdentity>();
    NetworkRoom* room = Network::CurrentRoom();
    bool fromOwner = identity != nullptr && identity->OwnerActor() == info.SenderActor;
    bool fromMaster = room != nullptr && room->MasterClientId() == info.SenderActor;
    if (!fromOwner && !fromMaster) {
        Log::Error(
            "OnlinePlayerIdentificator: \"ChangeID\" from actor {} refused; only the "
            "master client or the hero's owner sets a hero's seat",
            info.SenderActor);
        return;
    }
    _id = newID;
}
