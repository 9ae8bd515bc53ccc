/*
 * Gives spawners their shared ways to create an object from a template name. CreateObject chooses
 * the route by the client's role and `_callSpawnOnOtherClients`: through the session controller,
 * which instantiates over the network, or as a local copy that the master also orders from the
 * other clients by RPC. Spawn and Prepare are empty hooks for subclasses.
 */
#include "minigames/ObjectsSpawner.h"

#include "lobby/SessionController.h"
#include "platform/engine/App.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/engine/Operations.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/net/client/Network.h"
#include "platform/net/client/NetworkIdentity.h"

void ObjectsSpawner::Awake() {
    Prepare();
}

void ObjectsSpawner::Prepare() {}

GameObject* ObjectsSpawner::Spawn() {
    return nullptr;
}

std::string ObjectsSpawner::GetObjectName() const {
    // An empty list has no index to draw, so it is answered before the draw; otherwise the index
    // runs from 0 to size - 1.
    if (objectNames.empty()) {
        return {};
    }
    return objectNames[static_cast<size_t>(
                           Random::Range(0, static_cast<int32_t>(objectNames.size())))]
        .Name;
}

GameObject* ObjectsSpawner::CreateObject(const std::string& name, Vector3 position,
                                         Quaternion rotation) {
    if (Network::IsMasterClient()) {
        if (!_callSpawnOnOtherClients) {
            GameObject* created = NetworkCreate(name, position, rotation);
            // SetParent is called on this client's object only; nothing here tells the others
            // about the parent.
            if (created != nullptr && _parent) {
                created->GetTransform().SetParent(_parent.Get());
            }
            return created;
        }
        // The RPC goes to the others only, and the master makes its own copy by falling through to
        // the last line. Without an identity the error is logged and the master still gets its
        // copy.
        if (auto* identity = GetComponent<NetworkIdentity>()) {
            identity->RPC("CreateObjectLocal", RpcTarget::Others, name, position, rotation);
        } else {
            Log::Error(
                "ObjectsSpawner on \"{}\": no NetworkIdentity to send \"CreateObjectLocal\"; "
                "give the spawner one",
                GetGameObject().Name());
        }
    }
    return CreateObjectLocal(name, position, rotation);
}

GameObject* ObjectsSpawner::CreateObjectLocal(const std::string& name, Vector3 position,
                                              Quaternion rotation) {
    // Only the rotation's z angle is handed on, so a turn about another axis does not reach the
    // local copy as such.
    GameObject* created = GetApp().Instantiate(name, position, rotation.ZDegrees());
    if (created != nullptr && _parent) {
        created->GetTransform().SetParent(_parent.Get());
    }
    return created;
}

void ObjectsSpawner::CreateObjectLocalRPC(std::string name, Vector3 position, Quaternion rotation) {
    CreateObjectLocal(name, position, rotation);
}

GameObject* ObjectsSpawner::NetworkCreate(const std::string& name, Vector3 position,
                                          Quaternion rotation) {
    auto* session = GetScene().FindObjectOfType<SessionController>();
    if (session == nullptr) {
        Log::Error("ObjectsSpawner on \"{}\": the scene has no SessionController to create \"{}\"",
                   GetGameObject().Name(), name);
        return nullptr;
    }
    return session->CreateObject(name, position, rotation);
}

void ObjectsSpawner::Fields(FieldVisitor& fields) {
    fields("objectNames", objectNames);
    fields("_objectsCountToSpawnAtOnce", _objectsCountToSpawnAtOnce);
    fields("_callSpawnOnOtherClients", _callSpawnOnOtherClients);
    fields("_parent", _parent);
}

void ObjectsSpawner::Bind(Operations& ops) {
    // The text must equal the name used in CreateObject's RPC; the bound wrapper drops the created
    // object, as a remote call has no use for it.
    ops.Rpc("CreateObjectLocal", &ObjectsSpawner::CreateObjectLocalRPC, From::Master);
}
