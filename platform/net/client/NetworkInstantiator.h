#pragma once

#include <string>

#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"
#include "platform/net/wire/Protocol.h"

class App;
class ClientConnection;
class GameObject;
class RoomMirror;
class RpcRouter;
class ViewRegistry;

// Network-instantiated objects of one client: made here with fresh view ids of the local actor
// and announced to the room, made from the room's announcements of other members' objects, and
// destroyed everywhere by their owner or the master.
class NetworkInstantiator {
public:
    NetworkInstantiator(App& app, ClientConnection& connection, RoomMirror& mirror,
                        ViewRegistry& views, RpcRouter& rpcs);

    // See NetworkClient::Instantiate.
    GameObject* Instantiate(const std::string& name, Vector3 position, Quaternion rotation,
                            ValueArray data);
    // See NetworkClient::Destroy.
    bool Destroy(GameObject& object);
    // Makes an object the room announced (logged and ignored when its view ids do not fit).
    void Create(protocol::Instantiation object);
    // Destroys the object of `viewId` that the room reported destroyed.
    void Destroyed(int viewId);
    // Destroys every instance (the room was left); view ids start over.
    void DropAll();
    // The next own instance takes the first view id of the local actor again (a room was
    // joined).
    void RestartViewIds() { _lastViewNumber = 0; }
    // After a rejoin the room resends its cached instances, which this client kept through
    // the lost connection: while set, an instance whose view ids are all live is one of them
    // and is not created again. Cleared by a scene load and by leaving the room.
    void KeepLiveInstances(bool keep) { _keepLive = keep; }
    bool KeepsLiveInstances() const { return _keepLive; }

private:
    // Creates the instance `object` describes; with `allocate`, picks its view ids first.
    GameObject* Spawn(protocol::Instantiation& object, bool allocate);
    // The next free view id of the local actor, or 0 when all are in use.
    int NextViewId();

    App* _app;
    ClientConnection* _connection;
    RoomMirror* _mirror;
    ViewRegistry* _views;
    RpcRouter* _rpcs;
    int _lastViewNumber = 0;
    bool _keepLive = false;
};
