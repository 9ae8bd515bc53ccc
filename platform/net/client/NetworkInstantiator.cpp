/*
 * Creates and destroys networked instances, with one spawn path for both directions. Instantiate
 * lets Spawn pick view ids from the local actor's range and then sends the filled record, while
 * Create passes in a record from the room whose ids are checked instead. Ids and identities are
 * paired purely by position, so a template must yield the same identities in the same order on
 * each client. The view registry is the shared state: it knows which ids are taken and leads from
 * an id back to its identity.
 */
#include "platform/net/client/NetworkInstantiator.h"

#include <algorithm>
#include <vector>

#include "platform/engine/App.h"
#include "platform/engine/Log.h"
#include "platform/net/client/ClientConnection.h"
#include "platform/net/client/NetworkIdentity.h"
#include "platform/net/client/NetworkRequire.h"
#include "platform/net/client/RoomMirror.h"
#include "platform/net/client/RpcRouter.h"
#include "platform/net/client/ViewRegistry.h"

namespace {

// The width of one actor's id block: actor A draws from A * width + 1 to A * width + width - 1,
// and the bare multiple is not handed out.
constexpr int ViewIdsPerActor = ViewRegistry::ViewIdsPerActor;

// The NetworkIdentity components of an instance, in template order: an object's own, then its
// children's, depth first; inactive ones included.
void CollectIdentities(GameObject& object, std::vector<NetworkIdentity*>& out) {
    for (NetworkIdentity* identity : object.GetComponents<NetworkIdentity>()) {
        out.push_back(identity);
    }
    for (Transform* child : object.GetTransform().Children()) {
        CollectIdentities(child->GetGameObject(), out);
    }
}

}  // namespace

NetworkInstantiator::NetworkInstantiator(App& app, ClientConnection& connection, RoomMirror& mirror,
                                         ViewRegistry& views, RpcRouter& rpcs)
    : _app(&app), _connection(&connection), _mirror(&mirror), _views(&views), _rpcs(&rpcs) {}

GameObject* NetworkInstantiator::Instantiate(const std::string& name, Vector3 position,
                                             Quaternion rotation, ValueArray data) {
    if (!NetworkRequire(_mirror->Room() != nullptr, "Instantiate", "join a room first")) {
        return nullptr;
    }
    // The id list starts empty; Spawn fills it through its reference parameter, so the record sent
    // below carries the ids.
    protocol::Instantiation object{_mirror->LocalActor(), name, position, rotation, {},
                                   std::move(data)};
    GameObject* root = Spawn(object, true);
    // Sent only after the local spawn succeeded, so the room is not told of an instance that
    // failed here.
    if (root != nullptr) {
        _connection->Send(protocol::Instantiate{object});
    }
    return root;
}

bool NetworkInstantiator::Destroy(GameObject& object) {
    NetworkIdentity* identity = object.GetComponent<NetworkIdentity>();
    if (!NetworkRequire(
            identity != nullptr && identity->ViewId() != 0, "Destroy",
            "pass an object with a NetworkIdentity (use GameObject::Destroy for others)")) {
        return false;
    }
    if (!NetworkRequire(identity->IsMine() || _mirror->IsMasterClient(), "Destroy",
                        "only the owner or the master client may destroy a network object")) {
        return false;
    }
    _connection->Send(protocol::DestroyObject{identity->ViewId()});
    object.Destroy();
    return true;
}

void NetworkInstantiator::Create(protocol::Instantiation object) {
    // The emptiness test matters because all_of is true for an empty list, which would pass off an
    // instance without ids as kept. If only 2001 of the ids 2001 and 2002 is live, the instance is
    // not kept and goes to Spawn, which refuses it because 2001 is in use.
    const bool kept = _keepLive && !object.ViewIds.empty() &&
                      std::ranges::all_of(object.ViewIds, [this](int32_t id) {
                          return _views->Find(id) != nullptr;
                      });
    if (_mirror->Room() != nullptr && !kept) {
        Spawn(object, false);
    }
}

void NetworkInstantiator::Destroyed(int viewId) {
    if (NetworkIdentity* identity = _views->Find(viewId)) {
        identity->GetGameObject().Destroy();
        // Forgotten here too, so the id no longer leads to an object that is being destroyed.
        _views->Forget(viewId);
    }
}

void NetworkInstantiator::DropAll() {
    _keepLive = false;
    _views->DropInstances();
    RestartViewIds();
}

int NetworkInstantiator::NextViewId() {
    // At most one full lap, so each number is tried once before giving up with 0. The search goes
    // on from the last number used, which puts off the reuse of a freed id until the counter comes
    // round.
    for (int tries = 0; tries < ViewIdsPerActor - 1; ++tries) {
        // Cycles through 1 to width - 1 and skips 0. Were the width 1000, 0 would lead to 1, 998
        // to 999, and 999 back to 1.
        _lastViewNumber = _lastViewNumber % (ViewIdsPerActor - 1) + 1;
        int id = _mirror->LocalActor() * ViewIdsPerActor + _lastViewNumber;
        if (!_views->Taken(id)) {
            return id;
        }
    }
    return 0;
}

GameObject* NetworkInstantiator::Spawn(protocol::Instantiation& object, bool allocate) {
    if (!allocate) {
        for (int32_t id : object.ViewIds) {
            // With a width of 1000 and owner 3, id 3001 would pass, 4001 would fail the quotient
            // test and 3000 the remainder test. The check comes before the batch opens, so a
            // refusal has nothing to undo.
            if (id / ViewIdsPerActor != object.Owner || id % ViewIdsPerActor == 0 ||
                _views->Find(id) != nullptr) {
                Log::Error(
                    "Ignored an instance of \"{}\" from actor {}: view id {} is outside "
                    "its range or in use (client and server builds may differ)",
                    object.Template, object.Owner, id);
                return nullptr;
            }
        }
    }
    Scene& scene = _app->GetScene();
    // An outer batch: the instance's components awake only after their view ids are set.
    scene.BeginBatch();
    GameObject* root =
        _app->Instantiate(object.Template, object.Position, object.Rotation.ZDegrees());
    // Each return from here on must first end the batch begun above.
    if (root == nullptr) {
        scene.EndBatch();
        return nullptr;
    }
    std::vector<NetworkIdentity*> identities;
    CollectIdentities(*root, identities);
    if (allocate) {
        object.ViewIds.clear();
        for (size_t i = 0; i < identities.size(); ++i) {
            int id = NextViewId();
            // Stopping short leaves fewer ids than identities, which the size check below catches.
            if (id == 0) {
                break;
            }
            object.ViewIds.push_back(id);
            _views->Reserve(id);  // so the next allocation skips it
        }
    }
    if (object.ViewIds.size() != identities.size()) {
        Log::Error(
            "Cannot create an instance of \"{}\": it has {} network identities and {} view "
            "ids (all view ids of actor {} in use, or templates differ between clients)",
            object.Template, identities.size(), object.ViewIds.size(), object.Owner);
        // Gives back the ids reserved above, so a failed spawn does not use up the actor's range.
        for (int32_t id : object.ViewIds) {
            _views->Forget(id);
        }
        root->Destroy();
        scene.EndBatch();
        return nullptr;
    }
    for (size_t i = 0; i < identities.size(); ++i) {
        identities[i]->_viewId = object.ViewIds[i];
        identities[i]->_ownerActor = object.Owner;
        identities[i]->_instantiationData = object.Data;
        _views->Add(object.ViewIds[i], *identities[i]);
    }
    scene.EndBatch();
    // Done after the batch has ended, when the identities have their ids and owner and their
    // components could awake.
    for (int32_t id : object.ViewIds) {
        _rpcs->FlushPendingFor(id);
    }
    return root;
}
