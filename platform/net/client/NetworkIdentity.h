#pragma once

#include <string>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/Operations.h"
#include "platform/engine/Value.h"
#include "platform/net/client/NetworkTypes.h"

class NetworkClient;
class NetworkPlayer;

// The network identity of a scene object: a view id shared by every client of the room, the
// owner, and remote calls addressed to the object's components.
//
// Scene objects carry `_viewId` (1..999) in their data and belong to the room: they are IsMine
// on the master client. Network-instantiated objects get their view ids and owner from
// NetworkClient::Instantiate. A remote call names an operation and carries plain values; on
// each target it runs every receiver bound under that name for exactly those argument types
// (Operations::Rpc) on the components of this object, with the sender in RpcInfo, when the
// sender is one the receiver's declared authority (From) admits.
class NetworkIdentity : public Component {
public:
    void Awake() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& fields) override;

    // Gives an object built by code (not from data) its scene view id, 1..999.
    void SetSceneViewId(int viewId);

    int ViewId() const { return _viewId; }
    // The owner's actor number; 0 for scene objects (the room owns them).
    int OwnerActor() const { return _ownerActor; }
    // The owner as a room member, or nullptr (scene objects, owner gone, not in a room).
    NetworkPlayer* Owner() const;
    // Owned by this client; scene objects are the master client's.
    bool IsMine() const;
    bool IsSceneObject() const { return _ownerActor == 0; }
    // The data given to NetworkClient::Instantiate (empty for scene objects).
    const ValueArray& InstantiationData() const { return _instantiationData; }

    // Sends the remote call `method` to `target` (All: runs here at once and goes to the
    // others). Where it runs here, it counts as a call from the local player.
    template <class... A>
    void RPC(const std::string& method, RpcTarget target, A&&... args) {
        SendRpc(method, target, 0, ValueArray{Value(std::forward<A>(args))...});
    }
    // Sends the remote call `method` to one player of the room.
    template <class... A>
    void RPC(const std::string& method, const NetworkPlayer& player, A&&... args) {
        SendRpc(method, RpcTarget::Player, PlayerActor(player),
                ValueArray{Value(std::forward<A>(args))...});
    }
    // Sends a remote call with prepared arguments (targetActor: for RpcTarget::Player).
    void SendRpc(const std::string& method, RpcTarget target, int targetActor, ValueArray args);

private:
    friend class NetworkInstantiator;

    static int PlayerActor(const NetworkPlayer& player);
    NetworkClient* Client() const;

    int _viewId = 0;
    int _ownerActor = 0;
    ValueArray _instantiationData;
};
