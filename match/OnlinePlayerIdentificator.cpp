/*
 * Gives a hero its seat through a remote call. SetID stores nothing itself: it sends "ChangeID" to
 * all clients, and ChangeID stores the number on receipt, on the sending client too. Bind limits
 * the callers to the master client or the owner, and ChangeID narrows what an owner may send.
 */
#include "match/OnlinePlayerIdentificator.h"

#include "match/Constants.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/engine/Operations.h"
#include "platform/net/client/Network.h"
#include "platform/net/client/NetworkIdentity.h"
#include "platform/net/client/NetworkPlayer.h"
#include "platform/net/client/NetworkRoom.h"

void OnlinePlayerIdentificator::Fields(FieldVisitor& fields) {
    fields("_id", _id);
}

void OnlinePlayerIdentificator::Bind(Operations& ops) {
    ops.Rpc("ChangeID", &OnlinePlayerIdentificator::ChangeID, From::MasterOrOwner);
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
    const NetworkRoom* room = Network::CurrentRoom();
    if (room != nullptr && room->MasterClientId() != info.SenderActor) {
        const NetworkPlayer* sender = room->GetPlayer(info.SenderActor);
        const Value* seat = sender != nullptr
                                ? sender->CustomProperties().Find(Constants::OnlinePlayerID)
                                : nullptr;
        // A sender without a seat property, or with one that is not an integer, is refused as
        // well. An owner whose property says 2 can send 2 but not 3.
        if (seat == nullptr || seat->AsInteger() != newID) {
            Log::Error(
                "OnlinePlayerIdentificator on \"{}\": refused \"ChangeID\" {} from actor {}: "
                "an owner may give its hero only its own seat",
                GetGameObject().Name(), newID, info.SenderActor);
            return;
        }
    }
    _id = newID;
}
