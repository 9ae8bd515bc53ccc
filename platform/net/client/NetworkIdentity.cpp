/*
 * Connects a component to the app's network client, which is looked up on each use instead of
 * being stored. A nonzero view id is what makes an object register, in Awake or when
 * SetSceneViewId gives it one, and OnDestroy takes it out again. Ownership is worked out on
 * request from the stored owner actor and the client's present room state, and remote calls are
 * handed to the client.
 */
#include "platform/net/client/NetworkIdentity.h"

#include "platform/engine/App.h"
#include "platform/engine/Contract.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/net/client/NetworkClient.h"

void NetworkIdentity::Awake() {
    if (_viewId == 0) {
        return;  // an instance: its client assigns the view id
    }
    if (NetworkClient* client = Client()) {
        client->Register(*this);
    }
}

void NetworkIdentity::OnDestroy() {
    if (NetworkClient* client = Client()) {
        client->Unregister(*this);
    }
}

void NetworkIdentity::Fields(FieldVisitor& fields) {
    fields("_viewId", _viewId);
}

void NetworkIdentity::SetSceneViewId(int viewId) {
    NetworkClient* client = Client();
    // Unregister runs while the old id is still in place and Register once the new one is, so each
    // call sees the id it concerns. An id of 0 skips either step.
    if (client != nullptr && _viewId != 0) {
        client->Unregister(*this);
    }
    _viewId = viewId;
    _ownerActor = 0;
    if (client != nullptr && _viewId != 0) {
        client->Register(*this);
    }
}

NetworkPlayer* NetworkIdentity::Owner() const {
    NetworkClient* client = Client();
    if (client == nullptr || client->CurrentRoom() == nullptr) {
        return nullptr;
    }
    return client->CurrentRoom()->GetPlayer(_ownerActor);
}

bool NetworkIdentity::IsMine() const {
    NetworkClient* client = Client();
    if (client == nullptr) {
        return false;
    }
    // Owner 0 names no player, so the answer follows whoever is master now and changes when the
    // master does.
    if (IsSceneObject()) {
        return client->IsMasterClient();
    }
    return client->InRoom() && _ownerActor == client->LocalActor();
}

void NetworkIdentity::SendRpc(const std::string& method, RpcTarget target, int targetActor,
                              ValueArray args) {
    NetworkClient* client = Client();
    if (client == nullptr) {
        Contract::Broken(
            "RPC \"{}\" on \"{}\": this app has no network client; install one with "
            "NetworkClient::Install",
            method, GetGameObject().Name());
        return;
    }
    client->SendRpc(*this, method, std::move(args), target, targetActor);
}

// Defined here because the header only forward-declares NetworkPlayer, while its RPC template
// needs the actor number.
int NetworkIdentity::PlayerActor(const NetworkPlayer& player) {
    return player.ActorNumber();
}

NetworkClient* NetworkIdentity::Client() const {
    return GetApp().Find<NetworkClient>();
}
